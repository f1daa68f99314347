# Install rules and the packages that cpack makes in the build folder: the Debian package (-G
# DEB), a Windows build's zip (-G ZIP), a static musl build's Linux archive (-G TGZ), each named
# by cpack's default, with CPACK_SYSTEM_NAME. Their modes are those that the builder's umask
# gives: packaging/release packs at umask 022.
include(GNUInstallDirs)

# The changelog's entries: the date of the top one as YYYY-MM-DD, and each as the archive's
# CHANGES gives it, its version and date, then its items, without Debian's distribution,
# urgency and maintainer.
file(STRINGS packaging/changelog lines)
set(changes "")
foreach(line IN LISTS lines)
  if(line MATCHES "^console-programs \\(([^)]+)\\) ")
    set(version ${CMAKE_MATCH_1})
    set(items "")
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], (([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)) ")
    string(APPEND changes "Version ${version}, ${CMAKE_MATCH_1}\n${items}\n")
    if(NOT DATE)
      set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
      list(FIND months ${CMAKE_MATCH_3} month)
      if(month EQUAL -1)
        message(FATAL_ERROR "packaging/changelog: no month ${CMAKE_MATCH_3} in its top entry's date")
      endif()
      math(EXPR DATE "${CMAKE_MATCH_4} * 10000 + (${month} + 1) * 100 + ${CMAKE_MATCH_2}")
      string(REGEX REPLACE "^(....)(..)(..)$" "\\1-\\2-\\3" DATE ${DATE})
    endif()
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND items "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.*)")
    string(APPEND items "  ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT DATE)
  message(FATAL_ERROR "packaging/changelog: no dated line ends its top entry")
endif()
string(STRIP "${changes}" changes)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/changelog man/preamble.man)

# The manual pages with their shared preamble, the version and its date filled in, for both
# systems; the texts below fill in VERSION and FOLDER too.
set(VERSION ${PROJECT_VERSION})
file(READ man/preamble.man PREAMBLE)
string(REGEX REPLACE "\n$" "" PREAMBLE "${PREAMBLE}")
foreach(page IN LISTS PROGRAMS)
  configure_file(man/${page}.1 man/${page}.1 @ONLY)
endforeach()

if(WIN32)
  # Named by processor: win64, or win32 for the 32-bit build. The zip's folder bears the name.
  math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
  set(CPACK_SYSTEM_NAME win${bits})
  set(FOLDER console-programs-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  # The zip holds the programs at its top, beside a README for Windows users, the licence, the
  # notices of the MinGW-w64 runtime parts linked into the programs and the manual pages
  # rendered as plain text for Windows, all as Windows text (CR LF).
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION .)
  configure_file(packaging/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(packaging/NOTICES-windows.txt NOTICES.txt @ONLY NEWLINE_STYLE CRLF)
  set(texts ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt ${CMAKE_BINARY_DIR}/NOTICES.txt)
  # Each page as mandoc renders it in plain text, without its overstrikes and tabs (col -bx),
  # with the register windows set, which selects the text written for Windows, indented by 3
  # columns instead of a manual page's 7; without its header and footer lines, whose "NAME(1)"
  # means nothing on Windows. mandoc drops a space that ends a line: the page marks it "<?>".
  find_program(MANDOC mandoc)
  find_program(COL col)
  if(NOT (MANDOC AND COL))
    message(STATUS "mandoc or col not found: the zip holds no manual pages (Debian: apt-get install mandoc bsdextrautils)")
  endif()
  set(PREAMBLE ".nr windows 1\n${PREAMBLE}")
  enable_language(RC)
  file(STRINGS LICENSE COPYRIGHT REGEX "^Copyright ")
  foreach(program IN LISTS PROGRAMS)
    if(MANDOC AND COL)
      configure_file(man/${program}.1 windows/${program}.1 @ONLY)
      execute_process(COMMAND ${MANDOC} -T ascii -O indent=3 windows/${program}.1 COMMAND ${COL} -bx
                      WORKING_DIRECTORY ${CMAKE_BINARY_DIR} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
      string(REGEX REPLACE "^[^\n]*\n\n(.*)\n\n[^\n]*\n$" "\\1\n" text "${text}")
      string(REGEX REPLACE "<\\?>\n" " \n" text "${text}")
      string(REPLACE "\n" "\r\n" text "${text}")
      file(WRITE ${CMAKE_BINARY_DIR}/${program}.txt "${text}")
      list(APPEND texts ${CMAKE_BINARY_DIR}/${program}.txt)
    endif()
    # The version resource, which Explorer shows under Properties, Details: the page's line
    # under NAME, with a capital, and the licence's copyright line.
    string(SUBSTRING "${${program}_summary}" 0 1 first)
    string(SUBSTRING "${${program}_summary}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(DESCRIPTION "${first}${rest}")
    configure_file(cmake/version.rc.in resources/${program}.rc @ONLY)
    target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/resources/${program}.rc)
  endforeach()
  install(FILES ${texts} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
else()
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual pages and the changelog as Debian ships them: gzip -9n, so that no name or time
  # goes into the archive. The Debian copyright file and changelog are for the package and an
  # install; the archive has LICENSE and CHANGES.
  list(TRANSFORM PROGRAMS PREPEND ${CMAKE_BINARY_DIR}/man/ OUTPUT_VARIABLE pages)
  list(TRANSFORM pages APPEND .1)
  set(changelog)
  if(NOT MUSL_STATIC)
    install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(changelog ${CMAKE_SOURCE_DIR}/packaging/changelog)
  endif()
  find_program(GZIP gzip)
  if(NOT GZIP)
    message(STATUS "gzip not found: the manual pages are installed uncompressed")
  endif()
  set(compressed)
  foreach(source IN LISTS pages changelog)
    get_filename_component(name ${source} NAME)
    set(output ${source})
    if(GZIP)
      set(output ${CMAKE_BINARY_DIR}/man/${name}.gz)
      add_custom_command(OUTPUT ${output} COMMAND ${GZIP} -9n -c ${source} > ${output} DEPENDS ${source} VERBATIM)
    endif()
    list(APPEND compressed ${output})
    set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    if(name STREQUAL "changelog")
      set(destination ${CMAKE_INSTALL_DOCDIR})
    endif()
    install(FILES ${output} DESTINATION ${destination})
  endforeach()
  add_custom_target(compressed_pages ALL DEPENDS ${compressed})
  if(MUSL_STATIC)
    # The Linux archive of static-PIE musl programs (cmake/musl.cmake), named by the processor
    # as uname -m names it: one folder of its own name, holding what is installed (bin/,
    # share/) and, at its top, the README for the archive's user, with its folder name and that
    # word filled in, LICENSE and CHANGES.
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_PROCESSOR}-linux-musl)
    set(FOLDER console-programs-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
    set(UNAME "`${CMAKE_SYSTEM_PROCESSOR}`")
    if(MUSL_UNAME)
      set(UNAME "${MUSL_UNAME}")
    endif()
    configure_file(packaging/README-linux.md README-archive.md @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/README-archive.md DESTINATION . RENAME README.md)
    file(WRITE ${CMAKE_BINARY_DIR}/CHANGES "${changes}\n")
    install(FILES ${CMAKE_BINARY_DIR}/CHANGES LICENSE DESTINATION .)
    set(CPACK_GENERATOR TGZ)
  else()
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    if(CMAKE_CROSSCOMPILING AND CROSS_TRIPLET)
      # The package of another architecture, named by Debian's name for it.
      execute_process(COMMAND dpkg-architecture -t${CROSS_TRIPLET} -qDEB_HOST_ARCH
                      OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                      ERROR_QUIET RESULT_VARIABLE no_architecture)
      if(no_architecture OR NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        message(STATUS "dpkg-architecture does not know ${CROSS_TRIPLET}: no Debian package of this build "
                       "(Debian: apt-get install dpkg-dev)")
      endif()
    endif()
    # The Debian package's Depends, by one rule for every architecture, run by cpack.
    set(CPACK_READELF ${CMAKE_READELF})
    list(TRANSFORM PROGRAMS PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE CPACK_PROGRAM_FILES)
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/glibc-depends.cmake)
  endif()
endif()

set(PACKAGE_MAINTAINER "Console programs maintainers <maintainers@console-programs.invalid>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small interactive console programs")
# A line for each program, its manual page's line under NAME (CMakeLists.txt).
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
