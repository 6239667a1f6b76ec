#!/usr/bin/env bash
# The 64-bit Arm build with the device's toolchain: clang 19, lld 19, ThinLTO and the platform
# build's flags, against the same arm64 glibc, libstdc++ and platform libraries as the g++ cross
# build (the steps are in scripts/lib/arm64_part.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/arm64_part.sh
arm64_part arm64-clang
