#!/usr/bin/env bash
# arm64_part PRESET: one 64-bit Arm CI part (arm64 or arm64-clang), run from the source tree:
# cross-compiled against the arm64 platform libraries, the whole suite run under qemu-aarch64,
# then the host inspector reads the arm64 library as shipped (stripped) under qemu-aarch64 and
# must find the host library's records, and the shipped library built in two other folders
# must come out the same bytes.
source scripts/lib/apt_install.sh
source scripts/lib/reproducible_library.sh
source scripts/lib/arm64_guest.sh
source scripts/lib/arm64_inspection.sh

arm64_part() {
    local preset=$1
    bash scripts/setup.sh
    # A clang preset builds with the device's toolchain.
    case "$preset" in
        *clang*) apt_install clang-19 lld-19 llvm-19 ;;
    esac
    arm64_guest_prerequisites "build/$preset"

    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$(nproc)"
    inspect_arm64_library "build/$preset"
    check_reproducible_library "$preset"
}
