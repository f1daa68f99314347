# A version resource in each Windows program: product, description, version and copyright,
# which Explorer shows under Properties, Details. The description is the one line of the
# program's manual page under NAME, the copyright the licence's line: one source for each.
if(WIN32)
  enable_language(RC)
  file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE COPYRIGHT REGEX "^Copyright ")
  set(COMPANY "The console-programs authors")
  foreach(PROGRAM IN LISTS PROGRAMS)
    set(DESCRIPTION "${${PROGRAM}_summary}")
    string(SUBSTRING "${DESCRIPTION}" 0 1 first)
    string(SUBSTRING "${DESCRIPTION}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(DESCRIPTION "${first}${rest}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
    set(rc ${CMAKE_BINARY_DIR}/resources/${PROGRAM}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${PROGRAM} PRIVATE ${rc})
  endforeach()
endif()
