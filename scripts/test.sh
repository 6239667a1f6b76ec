#!/usr/bin/env bash
# The whole test suite, as CI runs it (.ci/run): the set-up (scripts/setup.sh) once, then every
# part of scripts/ci/ in the order of their names: the host, host-clang, arm64 and arm64-clang
# builds with their tests, the sanitizers, valgrind, the fuzzer and the benchmarks, each part
# described in its own header. Stops at the first part that fails; prints the time each took.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_COLLATE=C

bash scripts/setup.sh
export HAPTIC_SETUP_DONE=1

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
