#!/usr/bin/env bash
# Prints the peak memory (max RSS), the wall time and the output's size of compose in every
# format for a composition close to the longest the inspector renders: 590 clicks a second
# apart (598.8 s) with --actuator default. The figures docs/inspector.md gives come from here.
# Usage: scripts/compose_memory.sh [INSPECTOR] (default: the host build's).
set -euo pipefail
cd "$(dirname "$0")/.."
inspector=${1:-build/host/tools/haptic_inspector/haptic_inspector}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

sequence=(click)
for ((i = 1; i < 590; ++i)); do sequence+=(1000ms click); done

# One run: its label, then compose's arguments after the sequence.
measure() {
    local label=$1
    shift
    mkdir -p "$out/files"
    /usr/bin/time -v -o "$out/time" "$inspector" compose "${sequence[@]}" --max-primitives 590 \
        --actuator default "$@" >"$out/stdout" 2>"$out/stderr" || {
        echo "$label: failed" >&2
        cat "$out/stderr" >&2
        exit 1
    }
    local rss wall size
    rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$out/time")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$out/time")
    size=$({ find "$out/stdout" "$out/files" -type f -printf '%s\n' 2>/dev/null || true; } |
        sort -n | tail -1)
    printf '%-18s max RSS %7s MB  wall %8s  largest output %7.2f MB\n' "$label" "$rss" "$wall" \
        "$(awk -v size="$size" 'BEGIN {print size / 1048576}')"
    rm -rf "$out/files"
}

measure "text --no-plot" --no-plot
measure "text"
measure "json" --format json
measure "json --out" --format json --out "$out/files"
measure "wav --out" --format wav --out "$out/files"
measure "csv --out" --format csv --out "$out/files"
measure "html" --format html
measure "text --image PNG" --no-plot --image "$out/files/c.png"
measure "text --image SVG" --no-plot --image "$out/files/c.svg"
