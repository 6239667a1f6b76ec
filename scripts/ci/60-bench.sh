#!/usr/bin/env bash
# Builds the benchmarks and runs each one briefly, with the instruction counts and the footprint
# figures, so that none of them rots. The figures of a run this short are not for reading.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/bench.sh --benchmark_min_time=0.01
