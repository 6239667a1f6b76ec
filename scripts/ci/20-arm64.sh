#!/usr/bin/env bash
# The 64-bit Arm build: cross-compiled with Debian's aarch64 toolchain against the arm64
# platform libraries, and the whole suite run under qemu-aarch64.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

bash scripts/setup.sh
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
    $sudo apt-get update -qq
    export APT_UPDATED=1
fi
apt_install g++-aarch64-linux-gnu qemu-user \
    libgtest-dev:arm64 libgmock-dev:arm64 \
    android-libbase-dev:arm64 android-libcutils-dev:arm64 android-libutils-dev:arm64

# The arm64 libbacktrace (needed by libutils) loads 7z.so, whose package cannot be installed
# beside the host's: take the file out of the package into the build tree, where the toolchain
# file puts it on the emulated loader's path.
guest_libs=build/arm64/aarch64_guest_libs
if [ ! -f "$guest_libs/7z.so" ]; then
    work=$(mktemp -d)
    chmod 755 "$work"  # apt's download user writes here
    (cd "$work" && apt-get download -qq p7zip-full:arm64)
    dpkg-deb -x "$work"/p7zip-full_*_arm64.deb "$work/root"
    mkdir -p "$guest_libs"
    cp "$work/root/usr/lib/p7zip/7z.so" "$guest_libs/"
    rm -rf "$work"
fi

cmake --preset arm64
cmake --build --preset arm64
ctest --preset arm64 -j "$(nproc)"
