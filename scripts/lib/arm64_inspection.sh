#!/usr/bin/env bash
# inspect_arm64_library BUILD_DIR: the host's haptic_inspector (build/host, where only the
# inspector, its loader and the host library are built if the tree is not there yet) loads the
# arm64 library of BUILD_DIR as it is shipped, stripped (BUILD_DIR/stripped), through the
# build's aarch64 loader under qemu-aarch64, and must find the host library's records in every
# set (tests/inspector/arm64_library_test.py); then `check` holds it to what a vibrator HAL
# relies on, as the host builds' CTest does their own library. The linked file loads the same
# bytes: library_elf.shipped_stripped compares every loaded segment of the two.
inspect_arm64_library() {
    local build_dir=$1
    local library=$build_dir/stripped/libzelvibratoreffect.nardel.ferrow.so
    [ -f build/host/build.ninja ] || cmake --preset host >/dev/null
    cmake --build --preset host --target haptic_inspector
    python3 tests/inspector/arm64_library_test.py \
        --inspector build/host/tools/haptic_inspector/haptic_inspector \
        --host-library build/host/libzelvibratoreffect.nardel.ferrow.so \
        --arm64-build "$build_dir" --arm64-library "$library"
    HAPTIC_AARCH64_LOADER=$(cd "$build_dir" && pwd)/tools/haptic_loader/haptic_loader \
        build/host/tools/haptic_inspector/haptic_inspector check "$library"
}
