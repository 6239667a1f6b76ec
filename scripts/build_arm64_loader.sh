#!/usr/bin/env bash
# build_arm64_loader.sh [arm64|arm64-clang]: builds the aarch64 haptic_loader in build/arm64 (or
# build/arm64-clang) with what that build needs: the cross toolchain (and clang for
# arm64-clang), the arm64 platform libraries, qemu-user and the guest's library folder. The
# host's haptic_inspector then loads aarch64 libraries with it under qemu-aarch64. Only the
# loader is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/apt_install.sh
source scripts/lib/arm64_guest.sh

preset=${1:-arm64}
case $preset in
    arm64) ;;
    arm64-clang) apt_install clang-19 lld-19 ;;
    *)
        echo "usage: $0 [arm64|arm64-clang]" >&2
        exit 2
        ;;
esac
bash scripts/setup.sh
arm64_guest_prerequisites "build/$preset"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target haptic_loader
