#!/usr/bin/env bash
# The host build (x86_64): configure, build, and run every test. Then the shipped library,
# built from copies of the tree in two other folders, must come out the same bytes
# (scripts/lib/reproducible_library.sh); the second folder builds with Unix Makefiles, CMake's
# default generator, where every other build uses Ninja.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/reproducible_library.sh

bash scripts/setup.sh
cmake --preset host
cmake --build --preset host
ctest --preset host -j "$(nproc)"
check_reproducible_library host "Unix Makefiles"
