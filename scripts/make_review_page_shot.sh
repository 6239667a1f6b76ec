#!/usr/bin/env bash
# Builds the library and the inspector for the host, writes the review page of the set the
# unset profile selects, and has Debian's headless Chromium take the screenshot that
# docs/inspector.md and README.md show: docs/review_page.png (1280 x 1100). Run it again when the
# page's look changes, and commit the image with the change.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install chromium
{
    cmake --preset host
    cmake --build --preset host --target haptic_inspector
} >&2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/review_page.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
build/host/tools/haptic_inspector/haptic_inspector list --format html --actuator default \
    >"$scratch/page.html"
# A profile folder of its own, so that a running browser's is left alone, and none of the
# browser's own background traffic (updates, safe browsing, sync).
chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$scratch/profile" --window-size=1280,1100 \
    --screenshot="$scratch/page.png" "file://$scratch/page.html" >&2
mkdir -p docs
mv "$scratch/page.png" docs/review_page.png
echo "wrote docs/review_page.png" >&2
