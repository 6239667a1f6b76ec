# The library as the platform installs it. Soong strips a vendor library for the image and keeps
# the linked file, whose build-id the stripped one shares, under symbols/ for crash reports; a
# debugger or a symbolizer finds it there by that build-id.
#
#   cmake --build --preset arm64-clang --target shipped
#
# writes build/arm64-clang/shipped/ (cmake --install ... --component shipped --prefix DIR writes
# the same into DIR from a built tree):
#   vendor/lib64/<library>          stripped: no symbol table, no debug info, no .comment
#   symbols/vendor/lib64/<library>  the linked file
#   SHA256SUMS                      both files' SHA-256, as sha256sum -c reads them
# The strip is the target's GNU binutils one, chosen by name so that each build strips with the
# same program whichever others are installed. --strip-all with .comment removed is what the
# platform's llvm-strip leaves.
find_program(SHIPPED_LIBRARY_STRIP ${CMAKE_LIBRARY_ARCHITECTURE}-strip REQUIRED)

function(add_shipped_library target)
  get_target_property(output_name ${target} OUTPUT_NAME)
  set(file_name ${CMAKE_SHARED_LIBRARY_PREFIX}${output_name}${CMAKE_SHARED_LIBRARY_SUFFIX})
  set(stripped_dir ${CMAKE_BINARY_DIR}/stripped)
  set(stripped ${stripped_dir}/${file_name})
  # Ninja makes an output's folder itself; the Makefile generators do not.
  add_custom_command(OUTPUT ${stripped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stripped_dir}
    COMMAND ${SHIPPED_LIBRARY_STRIP} --strip-all --remove-section=.comment
            -o ${stripped} $<TARGET_FILE:${target}>
    DEPENDS ${target}
    COMMENT "Stripping ${file_name} for vendor/lib64"
    VERBATIM)
  add_custom_target(${target}_stripped ALL DEPENDS ${stripped})
  set_target_properties(${target}_stripped PROPERTIES STRIPPED_FILE ${stripped})

  install(FILES ${stripped} DESTINATION vendor/lib64 COMPONENT shipped)
  install(FILES $<TARGET_FILE:${target}> DESTINATION symbols/vendor/lib64 COMPONENT shipped)
  set(write_sums [[
    set(top "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(sums "")
    foreach(file vendor/lib64/@file_name@ symbols/vendor/lib64/@file_name@)
      file(SHA256 "${top}/${file}" sum)
      string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    message(STATUS "Writing: ${top}/SHA256SUMS")
    file(WRITE "${top}/SHA256SUMS" "${sums}")
  ]])
  string(CONFIGURE "${write_sums}" write_sums @ONLY)
  install(CODE "${write_sums}" COMPONENT shipped)

  add_custom_target(shipped
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component shipped
            --prefix ${CMAKE_BINARY_DIR}/shipped
    DEPENDS ${target}_stripped
    COMMENT "Writing ${CMAKE_BINARY_DIR}/shipped"
    VERBATIM)
endfunction()
