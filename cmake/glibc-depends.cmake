# The Depends of a Debian package whose programs need nothing but glibc, for every
# architecture: libc6 at the newest glibc symbol version that they use, as dpkg-shlibdeps gives
# it from libc6's symbols files, which it reads for this machine's libraries alone (a cross
# libc here is the package libc6-<arch>-cross). Run by cpack (CPACK_PROJECT_CONFIG_FILE) on
# CPACK_PROGRAM_FILES, with CPACK_READELF.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(versions)
set(glibc "libc\\.so\\.6|libm\\.so\\.6|ld-[^]\n]*\\.so\\.[0-9]+|ld[0-9]*\\.so\\.[0-9]+")
foreach(program IN LISTS CPACK_PROGRAM_FILES)
  execute_process(COMMAND ${CPACK_READELF} --wide --dynamic --version-info ${program}
                  OUTPUT_VARIABLE elf RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_READELF} could not read ${program}")
  endif()
  # Anything beyond glibc would need a package of its own.
  string(REGEX REPLACE "\\(NEEDED\\)[^\n]*\\[(${glibc})\\]" "" others "${elf}")
  if(others MATCHES "\\(NEEDED\\)[^\n]*\\[([^]\n]+)\\]")
    message(FATAL_ERROR "${program} needs ${CMAKE_MATCH_1}, which is not glibc's: its package cannot be named here")
  endif()
  string(REGEX MATCHALL "Name: GLIBC_[0-9][0-9.]*" found "${elf}")
  list(APPEND versions ${found})
endforeach()
list(TRANSFORM versions REPLACE "Name: GLIBC_" "")
list(SORT versions COMPARE NATURAL)
if(NOT versions)
  message(FATAL_ERROR "no glibc symbol versions found in ${CPACK_PROGRAM_FILES}")
endif()
list(POP_BACK versions newest)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
