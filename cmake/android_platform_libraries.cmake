# Debian's packages of the Android platform libraries (android-lib{base,cutils,utils}-dev):
# headers under /usr/include/android, libraries under /usr/lib/<triplet>/android.
if(NOT CMAKE_LIBRARY_ARCHITECTURE)
  message(FATAL_ERROR "CMAKE_LIBRARY_ARCHITECTURE is unset: cannot find the platform libraries")
endif()
set(ANDROID_PLATFORM_LIBDIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android
    CACHE PATH "Folder of libbase, libcutils and libutils")

foreach(lib base cutils utils)
  find_library(ANDROID_LIB${lib} NAMES ${lib} PATHS ${ANDROID_PLATFORM_LIBDIR}
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()
find_path(ANDROID_PLATFORM_INCLUDE_DIR android-base/properties.h
          PATHS /usr/include/android NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

add_library(android_platform_headers INTERFACE)
target_include_directories(android_platform_headers SYSTEM INTERFACE ${ANDROID_PLATFORM_INCLUDE_DIR})

add_library(android_libbase INTERFACE)
target_link_libraries(android_libbase INTERFACE android_platform_headers ${ANDROID_LIBbase})
