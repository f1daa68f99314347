# The packages' bytes whatever the builder's umask. Run by cpack twice:
# - before it packs (CPACK_PRE_BUILD_SCRIPTS): every folder of its staging folder 0755, as the
#   install gives the files their modes (cpack makes the folders above the install prefix
#   itself);
# - once it has packed (CPACK_POST_BUILD_SCRIPTS): the mode of each member of a .deb's ar
#   archive, which cpack takes from the files it wrote, 0644 (the header's 8-byte mode field,
#   40 bytes into each 60-byte header).
if(NOT CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(entry "${CPACK_TEMPORARY_DIRECTORY}" ${entries})
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
      file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                        WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
  return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  set(offset 8)
  while(offset LESS size)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    if(NOT mode STREQUAL "100644  ")
      math(EXPR at "${offset} + 40")
      execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=$1 conv=notrunc 2>/dev/null" "${package}" ${at}
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "could not set the modes in ${package}")
      endif()
    endif()
    math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
  endwhile()
endforeach()
