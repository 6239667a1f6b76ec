#!/usr/bin/env bash
# arm64_guest_prerequisites BUILD_DIR: what a 64-bit Arm cross build needs to build and to run
# its programs under qemu-aarch64: the arm64 architecture in dpkg, Debian's cross toolchain
# (glibc, libstdc++ and libgcc_s for arm64, which the clang build links too), qemu-user, and the
# arm64 platform libraries. Expects apt_install (scripts/lib/apt_install.sh).
arm64_guest_prerequisites() {
    local build_dir=$1
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        $sudo dpkg --add-architecture arm64
        $sudo apt-get update -qq
        export APT_UPDATED=1
    fi
    apt_install g++-aarch64-linux-gnu qemu-user \
        libgtest-dev:arm64 libgmock-dev:arm64 \
        android-libbase-dev:arm64 android-libcutils-dev:arm64 android-libutils-dev:arm64

    # The arm64 libbacktrace (needed by libutils) loads 7z.so, whose package cannot be
    # installed beside the host's: take the file out of the package into the build tree, where
    # the toolchain file puts it on the emulated loader's path.
    local guest_libs=$build_dir/aarch64_guest_libs
    if [ ! -f "$guest_libs/7z.so" ]; then
        local work
        work=$(mktemp -d)
        chmod 755 "$work"  # apt's download user writes here
        (cd "$work" && apt-get download -qq p7zip-full:arm64)
        dpkg-deb -x "$work"/p7zip-full_*_arm64.deb "$work/root"
        mkdir -p "$guest_libs"
        cp "$work/root/usr/lib/p7zip/7z.so" "$guest_libs/"
        rm -rf "$work"
    fi
}
