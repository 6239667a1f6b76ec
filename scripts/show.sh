#!/usr/bin/env bash
# Builds the host tree (build/host: the library, its tests and tools; build output to stderr) and
# shows the library's main job: the records that a profile yields, read through the built shared
# object by haptic_inspector. Arguments go to its list command (e.g. --profile crisp).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
{
    cmake --preset host
    cmake --build --preset host
} >&2

exec build/host/tools/haptic_inspector/haptic_inspector list "$@"
