# The compile and link flags the platform build (Soong) gives a vendor cc_library_shared for
# arm64, for the builds with clang and lld (the host-clang and arm64-clang presets, through
# their toolchain files). They apply to every target of the tree, the tests included, so the
# whole suite is compiled as the device compiles the library. The library's own link line in
# vibrator_effect_library.cmake (version script, needed libraries in order) comes after these.

# Static libraries of ThinLTO objects are archived by the same LLVM that wrote the bitcode: an
# older llvm-ar (Debian's llvm-ar is 14) cannot read LLVM 19's and fails the archive.
find_program(CMAKE_AR llvm-ar-19 REQUIRED)
find_program(CMAKE_RANLIB llvm-ranlib-19 REQUIRED)

# Compile. Where each group comes from (file names under build/soong/cc/):
set(PLATFORM_CLANG_COMPILE_FLAGS
    # A release build's optimisation level, and position-independent code for a shared library.
    -O2 -fPIC
    # config/global.go, device defaults: sections per symbol (for --gc-sections and ICF), enums
    # of int size, unwind tables in every object, the stack protector, fortified libc calls,
    # zeroed automatic variables and address-significance tables (for --icf=safe).
    -ffunction-sections -fdata-sections -fno-short-enums -funwind-tables
    -fstack-protector-strong -D_FORTIFY_SOURCE=2 -ftrivial-auto-var-init=zero -faddrsig
    # config/global.go, common defaults.
    -DANDROID -DNDEBUG
    # The module's own -Wall -Wextra -Werror, then the platform's list of warnings that are
    # always errors (config/global.go).
    -Wall -Wextra -Werror
    -Werror=bool-operation -Werror=date-time -Werror=int-conversion -Werror=multichar
    -Werror=pragma-pack -Werror=sizeof-array-div -Werror=sizeof-pointer-memaccess
    -Werror=string-plus-int -Werror=unreachable-code-loop-increment -Werror=non-virtual-dtor
    -Werror=address -Werror=sequence-point -Werror=format-security
    -Werror=address-of-temporary -Werror=dangling -Werror=format-insufficient-args
    -Werror=fortify-source -Werror=incompatible-function-pointer-types
    -Werror=int-in-bool-context -Werror=int-to-pointer-cast -Werror=null-dereference
    -Werror=return-type -Werror=xor-used-as-pow -Werror=implicit-function-declaration
    # lto.go: ThinLTO, on by default for device modules.
    -flto=thin -fsplit-lto-unit)

# C++ only: config/global.go's C++ defaults, and -fno-rtti unless the module sets rtti: true.
# The language level, gnu++20, is CMAKE_CXX_STANDARD with extensions, set below.
set(PLATFORM_CLANG_CXX_FLAGS -fno-exceptions -fno-rtti -fvisibility-inlines-hidden)

# Link, for shared libraries and programs alike.
set(PLATFORM_CLANG_LINK_FLAGS
    # lto.go and config/global.go: lld, with the ThinLTO back end.
    -fuse-ld=lld -flto=thin
    # config/global.go, device link defaults; --no-undefined from linker.go (shared libraries
    # may not leave symbols undefined).
    -Wl,-z,noexecstack -Wl,-z,relro -Wl,-z,now -Wl,--build-id=md5 -Wl,--fatal-warnings
    -Wl,--no-undefined-version -Wl,--no-undefined
    # config/global.go and config/arm64_device.go: safe identical-code folding, section garbage
    # collection, code and each loadable segment on pages of their own, 16 KiB pages.
    -Wl,--icf=safe -Wl,--gc-sections -Wl,-z,separate-code -Wl,-z,separate-loadable-segments
    -Wl,-z,max-page-size=16384 -Wl,--hash-style=gnu
    # linker.go packs relative relocations (--pack-dyn-relocs=android+relr on the device). The
    # standard form is what the glibc loader reads; lld adds the GLIBC_ABI_DT_RELR need for it.
    -Wl,-z,pack-relative-relocs)

# Set on every configure, as variables that put these flags in front of what the cache holds (a
# user's additions, CFLAGS and the like). The toolchain's CMAKE_<LANG>_FLAGS_INIT would be cached
# at the first configure, and an edit of this file would never reach a build tree configured
# before it. This file is a dependency of the configure step, so the build configures again after
# an edit. A try_compile project is handed these variables, flags included, and keeps them.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile)
  list(JOIN PLATFORM_CLANG_COMPILE_FLAGS " " compile_flags)
  list(JOIN PLATFORM_CLANG_CXX_FLAGS " " cxx_flags)
  list(JOIN PLATFORM_CLANG_LINK_FLAGS " " link_flags)
  string(STRIP "${compile_flags} $CACHE{CMAKE_C_FLAGS}" CMAKE_C_FLAGS)
  string(STRIP "${compile_flags} ${cxx_flags} $CACHE{CMAKE_CXX_FLAGS}" CMAKE_CXX_FLAGS)
  foreach(kind EXE SHARED MODULE)
    string(STRIP "${link_flags} $CACHE{CMAKE_${kind}_LINKER_FLAGS}" CMAKE_${kind}_LINKER_FLAGS)
  endforeach()
  unset(compile_flags)
  unset(cxx_flags)
  unset(link_flags)
endif()
unset(in_try_compile)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS ON)

# The flags above set the optimisation and NDEBUG: the build type adds nothing of its own.
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_${config} "" CACHE STRING
        "Empty: cmake/platform_clang_flags.cmake sets the optimisation")
  endforeach()
endforeach()

# The ELF checks read GNU readelf's output.
find_program(CMAKE_READELF readelf REQUIRED)
set(PLATFORM_CLANG_TOOLCHAIN ON)
