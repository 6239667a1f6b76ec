#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer, then what
# runs on many threads with ThreadSanitizer: the asan and tsan presets (CMakePresets.json: g++,
# the flags, the sanitizers' options, the tests left out), in build/asan and build/tsan. The
# tsan presets build and run only the library, the HAL adapter (which a HAL's binder threads
# call at once) and their tests, the concurrency tests among them: the inspector and its tools
# start no thread, and ASan and valgrind cover them. The platform
# libraries stay Debian's uninstrumented builds, which the sanitizers' runtimes intercept at
# their boundary.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install g++ libgcc-12-dev

# The test presets leave out the ELF checks: they inspect the release link line's output, and
# an instrumented library needs its sanitizer runtime and is a different file by design.
run_suite() {
    local preset=$1
    echo "--- $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$(nproc)"
}

# Instrumented code runs several times slower: the load test makes a million calls, and
# under ThreadSanitizer the whole-number-space walk takes every 7th upper half (still all
# 65536 lower halves under each); under AddressSanitizer it walks every number.
export HAPTIC_LOAD_CALLS=${HAPTIC_LOAD_CALLS:-1000000}

run_suite asan
HAPTIC_SWEEP_HIGH_STRIDE=${HAPTIC_SWEEP_HIGH_STRIDE:-7} run_suite tsan
