#!/usr/bin/env bash
# diff_waveforms.sh [REV]: what a change does to the waveforms the library serves. Builds the
# library of REV (default HEAD) in a temporary git worktree, and the library and inspector of
# the working tree (build/host), then runs `haptic_inspector diff --all` on the two: REV's
# library is A, the working tree's is B. Build output goes to stderr, the comparison to
# stdout. Exit status: 0 same, 1 different, 2 a usage error or a failed build, 3 a library
# cannot be loaded (the inspector's). The worktree is removed afterwards, also on failure.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs, as for any cmake --build.
set -euo pipefail

usage() {
    echo "usage: scripts/diff_waveforms.sh [REV]" >&2
    exit 2
}
[ $# -le 1 ] || usage
rev=${1:-HEAD}

cd "$(dirname "$0")/.."
# REV is only ever a revision: never an option, a path or shell code.
if ! commit=$(git rev-parse --verify --quiet --end-of-options "$rev^{commit}"); then
    echo "diff_waveforms: not a commit: $rev" >&2
    exit 2
fi

bash scripts/setup.sh || exit 2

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

short=$(git rev-parse --short "$commit")
library=libzelvibratoreffect.nardel.ferrow.so

# Every step checked by hand: errexit does not hold inside a function called as a condition.
build() {
    echo "diff_waveforms: building $rev ($short) in $scratch/rev" &&
        git worktree add --detach "$scratch/rev" "$commit" &&
        # Only the library: REV's tests and tools are not needed, and REV may predate diff.
        cmake -S "$scratch/rev" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=OFF &&
        cmake --build "$scratch/build" --target zelvibratoreffect &&
        echo "diff_waveforms: building the working tree in build/host" &&
        cmake --preset host &&
        cmake --build --preset host --target haptic_inspector
}
if ! build >&2; then
    echo "diff_waveforms: the build failed" >&2
    exit 2
fi

echo "A is $rev ($short), B the working tree"
status=0
build/host/tools/haptic_inspector/haptic_inspector diff --all \
    "$scratch/build/$library" "build/host/$library" || status=$?
exit "$status"
