#!/usr/bin/env bash
# The whole test suite: set-up, then each part of scripts/ci/ in order (the host build, then the
# arm64 build under emulation). Stops at the first part that fails; prints the time each took.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_COLLATE=C

bash scripts/setup.sh

times=()
for part in scripts/ci/*.sh; do
    name=$(basename "$part" .sh)
    echo "=== $name"
    start=$SECONDS
    if ! bash "$part"; then
        echo "=== $name FAILED after $((SECONDS - start)) s"
        exit 1
    fi
    times+=("$name $((SECONDS - start)) s")
    echo "=== $name passed in $((SECONDS - start)) s"
done
printf '=== all parts passed:'
printf ' [%s]' "${times[@]}"
printf '\n'
