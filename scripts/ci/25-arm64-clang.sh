#!/usr/bin/env bash
# The 64-bit Arm build with the device's toolchain: clang 19, lld 19, ThinLTO and the platform
# build's flags, against the same arm64 glibc, libstdc++ and platform libraries as the g++
# cross build; the whole suite runs under qemu-aarch64, and the host inspector reads its library
# as it does the g++ build's, and the shipped library built in two other folders must come out
# the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh
source scripts/lib/reproducible_library.sh
source scripts/lib/arm64_guest.sh
source scripts/lib/arm64_inspection.sh

bash scripts/setup.sh
apt_install clang-19 lld-19
arm64_guest_prerequisites build/arm64-clang

cmake --preset arm64-clang
cmake --build --preset arm64-clang
ctest --preset arm64-clang -j "$(nproc)"
inspect_arm64_library build/arm64-clang
check_reproducible_library arm64-clang
