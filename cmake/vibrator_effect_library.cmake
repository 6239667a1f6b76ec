# One link line for every build of a vibrator effect library (the real one, and the
# benchmark's floor): exports only get_effect_stream, binds immediately, keeps its tables in
# RELRO, aligns its segments to 16 KiB, keeps code apart from read-only data (as the device's
# arm64 links do), and names its needed libraries in the platform's order: libbase, libcutils,
# libutils, the C++ runtime, libc, libm, libdl.
set(VIBRATOR_EFFECT_VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../src/libzelvibratoreffect.map.txt)

function(add_vibrator_effect_library name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "OBJECTS;SOURCES" ${ARGN})
  set(objects)
  foreach(obj ${ARG_OBJECTS})
    list(APPEND objects $<TARGET_OBJECTS:${obj}>)
  endforeach()
  add_library(${name} SHARED ${objects} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${VIBRATOR_EFFECT_VERSION_SCRIPT})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${VIBRATOR_EFFECT_VERSION_SCRIPT}
    -Wl,--no-undefined -Wl,--no-as-needed
    -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack -Wl,-z,separate-code
    -Wl,-z,max-page-size=16384 -Wl,-z,common-page-size=16384)
  # Explicit, in order; the C++ runtime here is libstdc++ (with libgcc_s), which the
  # Debian builds of the platform libraries are built with.
  target_link_libraries(${name} PRIVATE
    android_platform_headers
    ${ANDROID_LIBbase} ${ANDROID_LIBcutils} ${ANDROID_LIButils}
    stdc++ gcc_s -l:libc.so.6 -l:libm.so.6 -l:libdl.so.2)
endfunction()
