#!/usr/bin/env bash
# The review pages in a real browser: Debian's headless Chromium driven by Debian's
# python3-selenium through Debian's chromedriver (nothing downloads a browser), with Pillow to
# read screenshots. build/host is configured with the browser tests on (HAPTIC_PAGE_TESTS),
# built, and only those tests run: the rest of its suite is 10-host's.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install chromium chromium-driver python3-selenium python3-pil

cmake --preset host -DHAPTIC_PAGE_TESTS=ON
cmake --build --preset host
ctest --preset host -R '^page\.' -j "$(nproc)"
