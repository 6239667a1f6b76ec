#!/usr/bin/env bash
# The 64-bit Arm build: cross-compiled with Debian's aarch64 toolchain against the arm64
# platform libraries, and the whole suite run under qemu-aarch64. Then the host inspector reads
# the arm64 library as shipped (stripped) under qemu-aarch64 and must find the host library's
# records, and the shipped library built in two other folders must come out the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh
source scripts/lib/reproducible_library.sh
source scripts/lib/arm64_guest.sh
source scripts/lib/arm64_inspection.sh

bash scripts/setup.sh
arm64_guest_prerequisites build/arm64

cmake --preset arm64
cmake --build --preset arm64
ctest --preset arm64 -j "$(nproc)"
inspect_arm64_library build/arm64
check_reproducible_library arm64
