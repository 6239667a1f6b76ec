#!/usr/bin/env bash
# Builds the aarch64 haptic_loader in build/arm64, with what the arm64 build needs (the cross
# toolchain, the arm64 platform libraries and qemu-user), so that the host's haptic_inspector
# can load an aarch64 library under qemu-aarch64. Only the loader is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/apt_install.sh
source scripts/lib/arm64_guest.sh

bash scripts/setup.sh
arm64_guest_prerequisites build/arm64
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 --target haptic_loader
