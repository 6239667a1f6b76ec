#!/usr/bin/env bash
# The 64-bit Arm build: cross-compiled with Debian's aarch64 toolchain against the arm64
# platform libraries, and the whole suite run under qemu-aarch64.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh
source scripts/lib/arm64_guest.sh

bash scripts/setup.sh
arm64_guest_prerequisites build/arm64

cmake --preset arm64
cmake --build --preset arm64
ctest --preset arm64 -j "$(nproc)"
