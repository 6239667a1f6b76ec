# Cross build for 64-bit Arm with Debian's cross compiler (g++-aarch64-linux-gnu). Programs built
# here run under qemu-aarch64 through CTest.
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
include(${CMAKE_CURRENT_LIST_DIR}/aarch64_linux_gnu_guest.cmake)
