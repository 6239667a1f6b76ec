#!/usr/bin/env bash
# Builds the library for the host and shows its main job: the records that a profile yields,
# read through the built shared object. Arguments go to the inspector's list command.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
{
    cmake --preset host
    cmake --build --preset host
} >&2

inspector=build/host/tools/haptic_inspector/haptic_inspector
if [ ! -x "$inspector" ]; then
    echo "show: $inspector is not part of this checkout yet;" \
        "the library is build/host/libzelvibratoreffect.nardel.ferrow.so" >&2
    exit 1
fi
exec "$inspector" list "$@"
