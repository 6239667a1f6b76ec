#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer, then again
# with ThreadSanitizer. g++ builds both; the platform libraries stay Debian's uninstrumented
# builds, which the sanitizers' runtimes intercept at their boundary.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install g++ libgcc-12-dev

# The ELF checks inspect the release link line's output; an instrumented library needs its
# sanitizer runtime and is a different file by design.
exclude='^library_elf\.'
jobs=$(nproc)

# Instrumented code runs several times slower: the load test makes a million calls, and
# under ThreadSanitizer the whole-number-space walk takes every 7th upper half (still all
# 65536 lower halves under each); under AddressSanitizer it walks every number.
export HAPTIC_LOAD_CALLS=${HAPTIC_LOAD_CALLS:-1000000}

run_suite() {
    local name=$1 flags=$2
    local dir=build/$name
    echo "--- $name: $flags"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
        "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
        "-DCMAKE_EXE_LINKER_FLAGS=$flags" "-DCMAKE_SHARED_LINKER_FLAGS=$flags" \
        "-DCMAKE_MODULE_LINKER_FLAGS=$flags"
    cmake --build "$dir"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E "$exclude"
}

common="-fno-omit-frame-pointer -fno-sanitize-recover=all"

ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite asan "-fsanitize=address,undefined $common"

HAPTIC_SWEEP_HIGH_STRIDE=${HAPTIC_SWEEP_HIGH_STRIDE:-7} \
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_suite tsan "-fsanitize=thread $common"
