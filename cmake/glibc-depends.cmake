# The Depends of a Debian package whose programs need nothing but glibc: libc6 at the newest
# glibc symbol version that they use, as dpkg-shlibdeps gives it from libc6's symbols files.
# For a cross build, where dpkg-shlibdeps knows only this machine's libraries. Either included
# with READELF and PROGRAMS set (it sets glibc_depends), or run on its own, printing it:
#   cmake -DREADELF=readelf -DPROGRAMS="build-release/parity;build-release/area" -P cmake/glibc-depends.cmake
set(newest 0)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${READELF} --wide --dynamic --version-info ${program}
                  OUTPUT_VARIABLE elf RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${READELF} could not read ${program}")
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
  message(FATAL_ERROR "no glibc symbol versions found in ${PROGRAMS}")
endif()
set(glibc_depends "libc6 (>= ${newest})")
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${glibc_depends}")
endif()
