#!/usr/bin/env bash
# check_reproducible_library PRESET: copies the source tree (the files git tracks or would
# track, as they are in the working tree) into two folders of different names and depths under
# build/reproducible/PRESET, builds there with PRESET only the shipped folder (the library,
# stripped and linked, and SHA256SUMS: cmake/shipped_library.cmake), and fails unless the two
# builds wrote the same bytes. A fixture library that holds its build folder's path is built
# beside it and must differ, which shows that the two builds really were made in different
# places. The copies stay until the next run, for a look at what differed.
# Run from the top of the source tree.
check_reproducible_library() {
    local preset=$1
    local work=$PWD/build/reproducible/$preset
    rm -rf "$work"
    local folders=("$work/a/haptics" "$work/a_second_build_folder/of/the/same/commit/haptics")
    local targets=(shipped reproducible_build_path_fixture)
    local shipped=(SHA256SUMS vendor/lib64/libzelvibratoreffect.nardel.ferrow.so
                   symbols/vendor/lib64/libzelvibratoreffect.nardel.ferrow.so)
    local fixture=tests/reproducible_build/libreproducible_build_path_fixture.so

    local folder
    local pids=()
    for folder in "${folders[@]}"; do
        mkdir -p "$folder"
        git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                [ -e "$file" ] && printf '%s\0' "$file"
            done |
            tar --null -T - -cf - | tar -C "$folder" -xf -
        # Both at once: configuring is most of the time, and uses one core.
        (cd "$folder" && cmake --preset "$preset" && cmake --build --preset "$preset" \
            --target "${targets[@]}") >"$folder.log" 2>&1 &
        pids+=($!)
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
    if cmp -s "$first/$fixture" "$second/$fixture"; then
        echo "reproducible $preset: the fixture that holds its folder's path is the same in" \
            "both folders: the comparison would see no path"
        return 1
    fi
    local file
    local differ=()
    for file in "${shipped[@]}"; do
        cmp -s "$first/shipped/$file" "$second/shipped/$file" || differ+=("$file")
    done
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
    echo "reproducible $preset: the same shipped files built in two folders:"
    sed 's/^/  /' "$first/shipped/SHA256SUMS"
}
