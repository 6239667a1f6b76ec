# What every 64-bit Arm cross build shares, whichever compiler it uses: the target, the arm64
# platform libraries of the multiarch packages (android-lib*-dev:arm64), and qemu-aarch64 to run
# its programs through CTest.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers and libraries of the target live beside the host's (multiarch), so nothing is
# rerooted; find_* looks in /usr/lib/aarch64-linux-gnu through CMAKE_LIBRARY_ARCHITECTURE.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# libbacktrace (pulled in by libutils) needs 7z.so, which the arm64 p7zip-full package holds but
# which cannot be installed beside the host's; scripts/lib/arm64_guest.sh extracts it into this
# folder of the build tree.
set(AARCH64_GUEST_LIBDIR ${CMAKE_BINARY_DIR}/aarch64_guest_libs)
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${AARCH64_GUEST_LIBDIR}")
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
get_property(warned GLOBAL PROPERTY AARCH64_GUEST_LIBS_WARNED)
if(NOT in_try_compile AND NOT warned AND NOT EXISTS ${AARCH64_GUEST_LIBDIR}/7z.so)
  message(WARNING "${AARCH64_GUEST_LIBDIR}/7z.so is missing: programs that load libutils "
                  "will not start under qemu (scripts/lib/arm64_guest.sh puts it there)")
  set_property(GLOBAL PROPERTY AARCH64_GUEST_LIBS_WARNED TRUE)
endif()

# The guest loader must be the multiarch one (-L /), of the same glibc build as the multiarch
# libc it loads: the cross toolchain's older ld.so with the newer libc6:arm64 hangs in the
# first pthread_create.
find_program(QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${QEMU_AARCH64} -L /
    -E LD_LIBRARY_PATH=/usr/lib/aarch64-linux-gnu/android:/usr/lib/aarch64-linux-gnu:${AARCH64_GUEST_LIBDIR})
