#!/usr/bin/env bash
# The host build (x86_64): configure, build, and run every test.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/setup.sh
cmake --preset host
cmake --build --preset host
ctest --preset host -j "$(nproc)"
