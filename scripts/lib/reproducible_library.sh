#!/usr/bin/env bash
# check_reproducible_library PRESET [GENERATOR]: copies the source tree (the files git tracks or
# would track, as they are in the working tree) into two folders of different names and depths
# under build/reproducible/PRESET, builds there with PRESET only the shipped folder (the library,
# stripped and linked, and SHA256SUMS: cmake/shipped_library.cmake), and fails unless the two
# builds wrote the same bytes. With GENERATOR (e.g. "Unix Makefiles") the second folder is
# configured with it instead of the preset's Ninja, so the same check shows that the shipped
# target builds with another generator, to the same bytes.
# The comparison is trusted only as far as it is seen to fail: a fixture library that holds its
# build folder's path is built beside the library and must differ, which shows that the two
# builds really were made in different places, and once the two builds compare equal, the same
# comparison with one byte of the second build's library changed must report that file.
# The copies stay until the next run, for a look at what differed.
# Run from the top of the source tree.

# differing_files A B FILE...: prints each FILE whose bytes under folder A and folder B differ
# (or that is missing from either).
differing_files() {
    local a=$1 b=$2
    shift 2
    local file
    for file in "$@"; do
        cmp -s "$a/$file" "$b/$file" || echo "$file"
    done
}

check_reproducible_library() {
    local preset=$1
    local second_generator=${2:-}
    local work=$PWD/build/reproducible/$preset
    rm -rf "$work"
    local folders=("$work/a/haptics" "$work/a_second_build_folder/of/the/same/commit/haptics")
    local targets=(shipped reproducible_build_path_fixture)
    local shipped=(SHA256SUMS vendor/lib64/libzelvibratoreffect.nardel.ferrow.so
                   symbols/vendor/lib64/libzelvibratoreffect.nardel.ferrow.so)
    local fixture=tests/reproducible_build/libreproducible_build_path_fixture.so

    local folder
    local pids=()
    local generator=()
    for folder in "${folders[@]}"; do
        mkdir -p "$folder"
        git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                [ -e "$file" ] && printf '%s\0' "$file"
            done |
            tar --null -T - -cf - | tar -C "$folder" -xf -
        # Both at once: configuring is most of the time, and uses one core.
        (cd "$folder" && cmake --preset "$preset" "${generator[@]}" &&
            cmake --build --preset "$preset" --parallel --target "${targets[@]}") \
            >"$folder.log" 2>&1 &
        pids+=($!)
        [ -z "$second_generator" ] || generator=(-G "$second_generator")
    done
    local i
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            cat "${folders[$i]}.log"
            echo "reproducible $preset: the build in ${folders[$i]} failed"
            return 1
        fi
    done

    local first=${folders[0]}/build/$preset
    local second=${folders[1]}/build/$preset
    if [ -z "$(differing_files "$first" "$second" "$fixture")" ]; then
        echo "reproducible $preset: the fixture that holds its folder's path is the same in" \
            "both folders: the comparison would see no path"
        return 1
    fi
    # One comparison of the two builds, run on them as built and then on a planted change.
    shipped_differences() { differing_files "$first/shipped" "$second/shipped" "${shipped[@]}"; }
    local differ
    mapfile -t differ < <(shipped_differences)
    if [ ${#differ[@]} -ne 0 ]; then
        echo "reproducible $preset: built in two folders, these differ: ${differ[*]}"
        for folder in "${folders[@]}"; do
            echo "${folder#"$work/"}/build/$preset/shipped/SHA256SUMS:"
            sed 's/^/  /' "$folder/build/$preset/shipped/SHA256SUMS"
            echo "  the linked library holds this folder's path" \
                "$(grep -a -o -F "$folder" "$folder/build/$preset/shipped/${shipped[2]}" |
                    wc -l) times"
        done
        return 1
    fi
    # The same comparison of the same two folders, with one byte of the second build's library
    # changed, must see the change; the file is put back after.
    local library=$second/shipped/${shipped[1]}
    cp "$library" "$work/unchanged_library"
    local byte
    byte=$(od -An -tu1 -j 64 -N 1 "$library")
    printf "\\$(printf %03o $((byte ^ 1)))" | dd of="$library" bs=1 seek=64 conv=notrunc status=none
    mapfile -t differ < <(shipped_differences)
    mv "$work/unchanged_library" "$library"
    if [ "${differ[*]}" != "${shipped[1]}" ]; then
        echo "reproducible $preset: one byte changed in the second build's ${shipped[1]} was" \
            "not reported as differing: the comparison does not compare the two builds"
        return 1
    fi
    echo "reproducible $preset: the same shipped files built in two folders" \
        "${second_generator:+(the second with $second_generator)}:"
    sed 's/^/  /' "$first/shipped/SHA256SUMS"
}
