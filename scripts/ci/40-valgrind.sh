#!/usr/bin/env bash
# The test suite once under valgrind memcheck: every program the tests run is started through
# valgrind (as the build's test launcher), and any memcheck error fails the run. It runs in the
# host build's own tree (build/host, which 10-host builds): memcheck runs the very programs that
# build compiles, so only the launcher changes (the inspector tests' launcher header and the
# tests' commands), and two cores need not compile the whole tree a second time. The tree is
# set back to run its tests natively afterwards, also on failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install valgrind

logs=build/valgrind/memcheck
# The ELF checks only read the library file; nothing of ours runs in them. The browser tests
# (registered where 17-page turned them on) run Chromium, not our programs, under test.
exclude='^library_elf\.|^page\.'

# valgrind runs programs tens of times slower: the whole-number-space walk takes every 257th
# upper half (with all 65536 lower halves under each), and the load test 200,000 calls.
export HAPTIC_SWEEP_HIGH_STRIDE=${HAPTIC_SWEEP_HIGH_STRIDE:-257}
export HAPTIC_LOAD_CALLS=${HAPTIC_LOAD_CALLS:-200000}

# nouserintercepts leaves the heap test's own malloc in place; its blocks still come from
# glibc, where memcheck tracks them. Neither origins nor inlined frames are read: origins say
# where an uninitialised value came from, not whether there is one, and cost every run about a
# third more (the inspector's `list --all` takes 9.5 s with them, 6.6 s without); reading the
# inlined frames of our debug information costs each of the thousand programs started a third
# of a second (`list`: 2.6 s, 1.7 s without), and an error is still reported, at the function
# the inlined code stands in. To trace an error this run finds, run its program again with
# --track-origins=yes and without --read-inline-info=no.
memcheck="valgrind;--tool=memcheck;--error-exitcode=99;--leak-check=full"
memcheck+=";--errors-for-leak-kinds=definite;--num-callers=30;--read-inline-info=no"
memcheck+=";--soname-synonyms=somalloc=nouserintercepts;--log-file=$PWD/$logs/%p.log"
# A test that forks to start another program (the inspector through this launcher, or
# Python to read its JSON) would leave a log without a summary for each child.
memcheck+=";--child-silent-after-fork=yes"

rm -rf "$logs"
mkdir -p "$logs"
trap 'cmake --preset host -DCMAKE_CROSSCOMPILING_EMULATOR= >/dev/null' EXIT
cmake --preset host "-DCMAKE_CROSSCOMPILING_EMULATOR=$memcheck"
cmake --build --preset host
status=0
ctest --preset host -j "$(nproc)" -E "$exclude" || status=$?

# Each log ends with "ERROR SUMMARY: N errors from M contexts".
errors=0
runs=0
for log in "$logs"/*.log; do
    [ -e "$log" ] || continue
    runs=$((runs + 1))
    n=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log" | tail -n 1)
    if [ -z "$n" ]; then
        echo "memcheck log without a summary (the program did not finish): $log"
        cat "$log"
        status=1
    elif [ "$n" -ne 0 ]; then
        cat "$log"
        errors=$((errors + n))
    fi
done
echo "memcheck: $errors errors in $runs programs run under valgrind"
[ "$runs" -gt 0 ] || { echo "no program ran under valgrind"; exit 1; }
[ "$errors" -eq 0 ] || exit 1
exit "$status"
