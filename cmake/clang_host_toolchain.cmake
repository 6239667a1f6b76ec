# Host build (x86_64) with clang 19 and lld 19 and the platform build's flags. The C++ runtime
# stays libstdc++: Debian's platform libraries are built with it and pass std::string.
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
include(${CMAKE_CURRENT_LIST_DIR}/platform_clang_flags.cmake)
