#!/usr/bin/env bash
# Builds soong_build, Soong's primary builder, into OUT (default build/soong) and prints its path:
# Debian's cmd/soong_build (golang-android-soong-dev) in GOPATH mode, with module_types.go laid
# into its package through `go build -overlay`, so that no Soong source is copied here. Rebuilt
# only when the binary is missing or was built from other package versions or another
# module_types.go.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath -m "${1:-build/soong}")
binary=$out/soong_build

export GO111MODULE=off GOPATH=/usr/share/gocode GOFLAGS= GOPROXY=off GOCACHE=$out/go-cache

stamp=$( (dpkg-query -W golang-go golang-android-soong-dev golang-github-google-blueprint-dev \
    golang-google-protobuf-dev; sha256sum <"$here/module_types.go") 2>&1)
if [ -x "$binary" ] && [ "$(cat "$out/soong_build.stamp" 2>/dev/null)" = "$stamp" ]; then
    echo "$binary"
    exit 0
fi

mkdir -p "$out"
package=android/soong/cmd/soong_build
dir=$(go list -f '{{.Dir}}' "$package")
printf '{"Replace": {"%s/zz_module_types.go": "%s/module_types.go"}}\n' "$dir" "$here" \
    >"$out/overlay.json"
go build -overlay "$out/overlay.json" -o "$binary.new" "$package" >&2
mv "$binary.new" "$binary"
printf '%s\n' "$stamp" >"$out/soong_build.stamp"
echo "$binary"
