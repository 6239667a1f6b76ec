#!/usr/bin/env bash
# Builds the library and the inspector for the host, then draws the gallery of all five
# waveform sets that README.md shows: docs/waveform_gallery.png. Run it again whenever a
# waveform or the drawing changes, and commit the image with the change: CTest compares the
# committed image with what plot draws (tests/inspector/plot_test.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
{
    cmake --preset host
    cmake --build --preset host --target haptic_inspector
} >&2

mkdir -p docs
exec build/host/tools/haptic_inspector/haptic_inspector plot --all --image docs/waveform_gallery.png
