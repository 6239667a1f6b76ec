#!/usr/bin/env bash
# Installs the Debian packages that the host build and its tests need (only the missing ones).
# Every script that builds calls it, so that each part of scripts/ci/ run alone sets itself up;
# scripts/test.sh runs it once and sets HAPTIC_SETUP_DONE=1 for its parts, which skip it then.
set -euo pipefail
[ "${HAPTIC_SETUP_DONE:-}" != 1 ] || exit 0
source "$(dirname "$0")/lib/apt_install.sh"

# Toolchain, GoogleTest and the platform libraries.
apt_install cmake ninja-build g++ python3 binutils libgtest-dev libgmock-dev \
    android-libbase-dev android-libcutils-dev android-libutils-dev
# bpfmt, for the check that Android.bp is as the platform's tools write it.
apt_install blueprint-tools
# The inspector (tools/haptic_inspector) writes WAV and JSON files, computes spectra and draws
# plots.
apt_install pkg-config libsndfile1-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core \
    libfftw3-dev nlohmann-json3-dev
# The review page's header gives the library's SHA-256, from OpenSSL's libcrypto.
apt_install libssl-dev
# The platform's vibration XML is read with libxml2; its tests hold exported files to xmllint.
apt_install libxml2-dev libxml2-utils
