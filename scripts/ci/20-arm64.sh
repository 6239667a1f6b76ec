#!/usr/bin/env bash
# The 64-bit Arm build, cross-compiled with Debian's aarch64 toolchain (the steps are in
# scripts/lib/arm64_part.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/arm64_part.sh
arm64_part arm64
