#!/usr/bin/env bash
# The host build with the device's toolchain: clang 19, lld 19, ThinLTO and the platform build's
# flags (cmake/platform_clang_flags.cmake), warnings as errors. Runs the whole suite, the
# inspector's tests among them; scripts/ci/60-bench.sh builds the benchmarks this way too. Then
# the shipped library built in two other folders must come out the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh
source scripts/lib/reproducible_library.sh

bash scripts/setup.sh
apt_install clang-19 lld-19 llvm-19

cmake --preset host-clang
cmake --build --preset host-clang
ctest --preset host-clang -j "$(nproc)"
check_reproducible_library host-clang
