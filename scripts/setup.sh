#!/usr/bin/env bash
# Installs the Debian packages that the host build and its tests need (only the missing ones).
set -euo pipefail
source "$(dirname "$0")/lib/apt_install.sh"

apt_install cmake ninja-build g++ python3 binutils libgtest-dev libgmock-dev \
    android-libbase-dev android-libcutils-dev android-libutils-dev
