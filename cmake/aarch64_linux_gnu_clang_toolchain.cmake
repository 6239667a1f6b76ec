# Cross build for 64-bit Arm with clang 19 and lld 19 and the platform build's flags, against
# the same multiarch libraries as the g++ cross build: glibc, libstdc++ and libgcc_s of Debian's
# cross toolchain (g++-aarch64-linux-gnu), which clang finds by the target triplet.
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/aarch64_linux_gnu_guest.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/platform_clang_flags.cmake)
