#!/usr/bin/env bash
# diff_waveforms.sh [--profile P | --all] [--image FILE] [--format text|html] [REV]: what the working tree's changes
# do to the waveforms the library serves, compared with REV (default HEAD) by
# `haptic_inspector diff`. Refuses a working tree whose arrays are not rendered from its shape
# descriptions. Builds the working tree's library and inspector in build/host, then REV's
# library in a temporary git worktree, which is removed afterwards, also on failure; REV's
# library is kept as build/diff_waveforms/HASH/. `--help` for the options and exit statuses.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/diff_waveforms.sh [--profile P | --all] [--image FILE]
                                [--format text|html] [REV]

Compares what the library of REV (default HEAD) serves with what the working
tree's library serves, record by record (haptic_inspector diff): A is REV, B
the working tree. The working tree's arrays must be rendered from its shape
descriptions: where `python3 tools/generate_waveforms.py --check` finds them
stale, nothing is built or compared. The working tree's library and inspector
are built in build/host; REV's library in a temporary git worktree, and it is
kept as build/diff_waveforms/HASH/libzelvibratoreffect.nardel.ferrow.so.

  --profile P   compare the set that P selects
  --all         compare all the sets (the default)
  --image FILE  also draw each changed record, A and B overlaid: a .png or .svg
                file, checked before anything is built; a relative FILE is taken
                from the current folder (--plot, its older name, works too)
  --format F    text (the default), or html: the review page of the comparison
                on stdout, one HTML file that names each side by what it was
                built from

Build output goes to stderr, the comparison to stdout. Exits with 0 when the
two serve the same records, 1 when they differ, 2 on a usage error, stale
arrays or a failed build, 3 when a library cannot be loaded, 4 when the image
cannot be written. CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs.
EOF
}

refuse() {
    echo "diff_waveforms: $*" >&2
    echo "see scripts/diff_waveforms.sh --help" >&2
    exit 2
}

# Options, as haptic_inspector takes them: `--name value` or `--name=value`, each once; --plot
# is --image's older name, as it is diff's.
scope=(--all)
profile_given=false
all_given=false
image_given=""
image=""
format=""
revs=()
while [ $# -gt 0 ]; do
    arg=$1
    shift
    case $arg in
    --help | -h)
        usage
        exit 0
        ;;
    --all)
        ! $all_given || refuse "option --all is given twice"
        all_given=true
        ;;
    --profile | --image | --plot | --format)
        [ $# -gt 0 ] || refuse "$arg needs a value"
        # A forgotten value is not taken from the next option.
        [ "${1:0:2}" != "--" ] || refuse "$arg needs a value, not $1"
        set -- "$arg=$1" "${@:2}"
        continue
        ;;
    --profile=*)
        ! $profile_given || refuse "option --profile is given twice"
        # An empty profile is a value the property can hold.
        scope=(--profile "${arg#--profile=}")
        profile_given=true
        ;;
    --image=* | --plot=*)
        name=${arg%%=*}
        if [ -n "$image_given" ]; then
            [ "$image_given" = "$name" ] || refuse "option --image is given twice, as $image_given and as $name"
            refuse "option $name is given twice"
        fi
        image_given=$name
        image=${arg#*=}
        [ -n "$image" ] || refuse "$name needs a value"
        ;;
    --format=*)
        [ -z "$format" ] || refuse "option --format is given twice"
        format=${arg#--format=}
        case $format in
        text | html) ;;
        *) refuse "unknown format '$format' (text or html)" ;;
        esac
        ;;
    -*) refuse "unknown option $arg" ;;
    *) revs+=("$arg") ;;
    esac
done
if $profile_given && $all_given; then
    refuse "--profile and --all exclude each other"
fi
if [ "$format" = html ] && [ -n "$image" ]; then
    refuse "--format html draws its own plots: leave out $image_given"
fi
[ ${#revs[@]} -le 1 ] || refuse "one REV at most, not ${#revs[@]}"
rev=HEAD
if [ ${#revs[@]} -eq 1 ]; then
    rev=${revs[0]}
    [ -n "$rev" ] || refuse "REV is empty (leave it out to compare with HEAD)"
fi
# The image's kind is known from its name: a bad one is refused before anything is built, in
# the words the inspector would refuse it with.
if [ -n "$image_given" ]; then
    case ${image,,} in
    *.png | *.svg) ;;
    *) refuse "unknown image format for '$image' (name a .png or .svg file)" ;;
    esac
fi
# The image is the caller's file: name it before moving to the top of the tree.
case $image in
"" | /*) ;;
*) image=$PWD/$image ;;
esac

cd "$(dirname "$0")/.."
# REV is only ever a revision: never an option, a path or shell code.
if ! commit=$(git rev-parse --verify --quiet --end-of-options "$rev^{commit}"); then
    refuse "not a commit: $rev"
fi
short=$(git rev-parse --short "$commit")
library=libzelvibratoreffect.nardel.ferrow.so
inspector=build/host/tools/haptic_inspector/haptic_inspector
# Named by the hash alone: REV itself may hold any character.
kept=build/diff_waveforms/$short/$library

if ! bash scripts/setup.sh; then
    echo "diff_waveforms: the set-up (scripts/setup.sh) failed" >&2
    exit 2
fi

# Arrays that do not follow their descriptions would show an old shape as the change's effect.
if ! python3 tools/generate_waveforms.py --check >&2; then
    echo "diff_waveforms: the working tree's arrays are not rendered from its shape" \
        "descriptions; run python3 tools/generate_waveforms.py, then compare again" >&2
    exit 2
fi

# The working tree first: it is mostly built already, and its failure spares REV's build.
if ! {
    echo "diff_waveforms: building the working tree in build/host" &&
        cmake --preset host &&
        cmake --build --preset host --target zelvibratoreffect haptic_inspector
} >&2; then
    echo "diff_waveforms: the build of the working tree (build/host) failed" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/diff_waveforms.XXXXXX")
cleanup() {
    # The worktree's entry in the repository goes with it; prune only if removing failed.
    if [ -d "$scratch/rev" ] && ! git worktree remove --force "$scratch/rev" >&2; then
        rm -rf "$scratch/rev"
        git worktree prune
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Only the library: REV's tests and tools are not needed, and REV may predate the inspector.
# Each step is checked: errexit does not hold inside a condition.
if ! {
    echo "diff_waveforms: building $rev ($short) in $scratch/rev" &&
        git worktree add --detach "$scratch/rev" "$commit" &&
        cmake -S "$scratch/rev" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=OFF &&
        cmake --build "$scratch/build" --target zelvibratoreffect &&
        mkdir -p "$(dirname "$kept")" &&
        cp "$scratch/build/$library" "$kept.part" &&
        mv -f "$kept.part" "$kept"
} >&2; then
    echo "diff_waveforms: the build of $rev ($short) failed" >&2
    exit 2
fi

echo "diff_waveforms: A is $kept, B build/host/$library" >&2
image_args=()
[ -z "$image" ] || image_args=(--image "$image")
# The page names each side by its file and, beside it, by what it was built from.
if [ "$format" = html ]; then
    set +e
    "$inspector" diff "${scope[@]}" --format html --label-a "$rev ($short)" \
        --label-b "the working tree" "$kept" "build/host/$library"
    exit $?
fi
# The inspector names each side by its file; the comparison names them by what they are built
# from. Any other line passes as it is.
set +e
"$inspector" diff "${scope[@]}" "${image_args[@]}" "$kept" "build/host/$library" |
    A_LABEL="A: $rev ($short)" A_PATH="A: $kept" B_PATH="B: build/host/$library" awk '
         NR == 1 && $0 == ENVIRON["A_PATH"] { print ENVIRON["A_LABEL"]; next }
         NR == 2 && $0 == ENVIRON["B_PATH"] { print "B: the working tree"; next }
         { print }'
statuses=("${PIPESTATUS[@]}")
set -e
[ "${statuses[1]}" -eq 0 ] || exit 2
exit "${statuses[0]}"
