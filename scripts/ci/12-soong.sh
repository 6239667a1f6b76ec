#!/usr/bin/env bash
# Soong's own analysis of the platform build's files: builds soong_build, Soong's primary
# builder, from Debian's Soong sources into build/soong (once), runs it over every Android.bp of
# the project laid under a vendor path of a temporary platform tree, and checks its graph
# against what CMake gives the library (tests/platform_build/check_soong.py). Then the same on
# altered copies of the build files, each of which must be refused with its own message.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install golang-go golang-android-soong-dev golang-github-google-blueprint-dev \
    golang-goprotobuf-dev golang-google-protobuf-dev

soong_build=$(bash tests/platform_build/soong/build_soong_build.sh build/soong)
# Configuring writes CMake's facts of the library; nothing needs to be built.
cmake --preset host >/dev/null
args=(--soong-build "$soong_build" --source-dir .
      --cmake-facts build/host/tests/platform_build/library_facts.json)
python3 tests/platform_build/check_soong.py "${args[@]}"
python3 tests/platform_build/check_soong_test.py "${args[@]}"
