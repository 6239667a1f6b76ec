#!/usr/bin/env bash
# Builds in build/host only what it shows with (the library, haptic_loader and haptic_inspector;
# build output to stderr), not the tests, and shows the library's main job: the records that a
# profile yields, read through the built shared object by haptic_inspector. Arguments go to its
# list command (e.g. --profile crisp).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
{
    cmake --preset host
    cmake --build --preset host --target haptic_inspector
} >&2

exec build/host/tools/haptic_inspector/haptic_inspector list "$@"
