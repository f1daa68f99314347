# The Depends of a Debian package whose programs need nothing but glibc, for every
# architecture: libc6 at the newest glibc symbol version that they use, as dpkg-shlibdeps gives
# it from libc6's symbols files, which it reads for this machine's libraries alone (a cross
# libc here is the package libc6-<arch>-cross). Run by cpack (CPACK_PROJECT_CONFIG_FILE) on
# CPACK_PROGRAM_FILES, with CPACK_READELF.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(newest 0)
foreach(program IN LISTS CPACK_PROGRAM_FILES)
  execute_process(COMMAND ${CPACK_READELF} --wide --dynamic --version-info ${program}
                  OUTPUT_VARIABLE elf RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_READELF} could not read ${program}")
  endif()
  # Anything beyond glibc would need a package of its own.
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${elf}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE ".*\\[(.+)\\]" "\\1" library "${entry}")
    if(NOT library MATCHES "^(libc\\.so\\.6|libm\\.so\\.6|ld-.*\\.so\\.[0-9]+|ld[0-9]*\\.so\\.[0-9]+)$")
      message(FATAL_ERROR "${program} needs ${library}, which is not glibc's: its package cannot be named here")
    endif()
  endforeach()
  string(REGEX MATCHALL "Name: GLIBC_[0-9][0-9.]*" versions "${elf}")
  foreach(version IN LISTS versions)
    string(REPLACE "Name: GLIBC_" "" version "${version}")
    if(version VERSION_GREATER newest)
      set(newest ${version})
    endif()
  endforeach()
endforeach()
if(newest VERSION_EQUAL 0)
  message(FATAL_ERROR "no glibc symbol versions found in ${CPACK_PROGRAM_FILES}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
