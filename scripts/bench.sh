#!/usr/bin/env bash
# Builds a Release host tree (build/bench) and prints the figures that docs/performance.md
# reports: the call of get_effect_stream against the floor library, the lookup's own steps,
# instructions per call (callgrind), and the libraries' footprint with the time of dlopen plus
# the first call. The call against the floor, the instructions, the footprint and the load time
# also for the library and the floor built as host-clang builds them (clang 19, lld 19, ThinLTO,
# the platform build's flags), in build/bench-clang.
# Arguments go to the benchmark programs (for example --benchmark_min_time=0.01 for a short run,
# or --benchmark_filter=full_call). Where the arm64 cross toolchain is installed (as
# scripts/ci/20-arm64.sh installs it), the footprint of the arm64 builds (build/bench-arm64 and,
# with clang, build/bench-arm64-clang) too.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install libbenchmark-dev valgrind clang-19 lld-19

# A build log is shown only when the build fails.
quiet_build() {
    local dir=$1
    shift
    if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DBUILD_BENCHMARKS=ON "$@" && cmake --build "$dir" --target benchmarks; } \
        >"$dir.log" 2>&1; then
        cat "$dir.log"
        exit 1
    fi
}

dir=build/bench
mkdir -p build
quiet_build "$dir"
library=$dir/libzelvibratoreffect.nardel.ferrow.so
floor=$dir/bench/libvibratoreffect.floor.so
packed=$dir/packed_relocations/libzelvibratoreffect.nardel.ferrow.so

clang_dir=build/bench-clang
quiet_build "$clang_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/clang_host_toolchain.cmake
clang_library=$clang_dir/libzelvibratoreffect.nardel.ferrow.so
clang_floor=$clang_dir/bench/libvibratoreffect.floor.so

echo "=== benchmark"
"$dir/bench/effect_stream_benchmark" "$@"
echo "--- host-clang: the call against the floor ($clang_dir)"
"$clang_dir/bench/effect_stream_benchmark" --benchmark_filter=full_call "$@"

echo "=== instructions"
others=()
[ -f "$packed" ] && others+=("$packed")
python3 bench/instructions.py --call-loop "$dir/bench/bench_call_loop" \
    --load-time "$dir/bench/bench_load_time" "$library" "$floor" "${others[@]}"
echo "--- host-clang: clang 19, lld 19, ThinLTO and the platform build's flags ($clang_dir)"
python3 bench/instructions.py --call-loop "$clang_dir/bench/bench_call_loop" \
    --load-time "$clang_dir/bench/bench_load_time" "$clang_library" "$clang_floor"

# All host libraries in one run of one program, so that their load times are measured in turns
# under the same conditions: from run to run of the program they differ by more than between
# the libraries.
echo "=== footprint"
python3 bench/footprint.py --strip strip --load-time "$dir/bench/bench_load_time" \
    "$library" "${others[@]}" "$floor" "$clang_library" "$clang_floor"

if command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null &&
    [ -f /usr/lib/aarch64-linux-gnu/android/libbase.so ]; then
    arm64=build/bench-arm64
    quiet_build "$arm64" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64_linux_gnu_toolchain.cmake
    arm64_clang=build/bench-arm64-clang
    quiet_build "$arm64_clang" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64_linux_gnu_clang_toolchain.cmake
    echo
    python3 bench/footprint.py --readelf aarch64-linux-gnu-readelf --strip aarch64-linux-gnu-strip \
        "$arm64/libzelvibratoreffect.nardel.ferrow.so" "$arm64/bench/libvibratoreffect.floor.so" \
        "$arm64_clang/libzelvibratoreffect.nardel.ferrow.so" \
        "$arm64_clang/bench/libvibratoreffect.floor.so"
else
    echo "(no arm64 cross toolchain: arm64 footprint left out; scripts/ci/20-arm64.sh installs it)"
fi
