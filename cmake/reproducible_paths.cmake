# What the compilers write about paths (the compile folder and the source names in debug info,
# __FILE__) is made relative to the source tree, so that one commit built in two folders gives
# the same bytes. The linker computes the build-id over the unstripped file, debug info
# included, so a folder's path there would change the stripped file's build-id too. Soong gets
# the same by running the compilers from the tree's top, on relative paths, with
# -fdebug-prefix-map=/proc/self/cwd=.
#
# Flags, not target options: they describe where the tree was built, not the library, and the
# library's own options are held against Android.bp's. The build tree's map comes last, since
# gcc and clang apply the last map that matches, and the build tree is usually inside the
# source tree: the compile folder becomes ".", the sources "./src/...", relative to the top.
foreach(lang C CXX)
  string(APPEND CMAKE_${lang}_FLAGS
         " \"-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.\""
         " \"-ffile-prefix-map=${CMAKE_BINARY_DIR}=.\"")
endforeach()

# With ThinLTO, clang also hashes the source's name as given into the names of the symbols it
# promotes across modules, and no prefix map reaches that name: compile each source by its path
# from the folder of the compile (../../src/... from the presets' build/<preset>, where Ninja
# runs every compile), which is the same in every clone. A launcher the user set runs after
# this one.
if(PLATFORM_CLANG_TOOLCHAIN)
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        sh ${CMAKE_CURRENT_LIST_DIR}/compile_with_relative_source.sh ${CMAKE_SOURCE_DIR}
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endforeach()
endif()
