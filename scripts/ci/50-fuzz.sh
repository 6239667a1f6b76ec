#!/usr/bin/env bash
# Fuzzes the lookup for a bounded time (FUZZ_SECONDS, default 60) from the checked-in seed
# corpus, with AddressSanitizer and UndefinedBehaviorSanitizer. A crash, a sanitizer report or
# an answer that disagrees with the model fails the run; the input is kept in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install clang libclang-rt-dev

dir=build/fuzz
seconds=${FUZZ_SECONDS:-60}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
flags+=" -fno-omit-frame-pointer"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags"
cmake --build "$dir" --target lookup_fuzzer

# New inputs go to a working corpus in the build tree; the checked-in seeds stay as they are.
work=$dir/corpus
artifacts=$dir/artifacts
rm -rf "$work" "$artifacts"
mkdir -p "$work" "$artifacts"

set +e
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/fuzz/lookup_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -dict=fuzz/lookup_fuzzer.dict -artifact_prefix="$artifacts/" \
    "$work" fuzz/corpus >"$dir/fuzz.log" 2>&1
status=$?
set -e
# Without libFuzzer's progress lines, of which there are hundreds.
grep -v -E '^#[0-9]+' "$dir/fuzz.log" || true
grep -E '^#[0-9]+.*DONE' "$dir/fuzz.log" | tail -n 1 || true
seeds=$(find fuzz/corpus -type f | wc -l)
found=$(find "$work" -type f | wc -l)
echo "fuzz: $seeds seeds, $found new inputs written to $work"
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
    echo "the fuzzer failed (exit $status); inputs in $artifacts:"
    ls -l "$artifacts"
    exit 1
fi
