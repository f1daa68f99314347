# Install rules and the packages cpack makes: a Debian package (cpack -G DEB in the build
# folder), in a Windows build a zip (cpack -G ZIP), and in a static musl build the Linux
# archive (cpack -G TGZ). The modes of what they hold are those that the builder's umask
# gives: packaging/release packs at umask 022.
include(GNUInstallDirs)
# GNUInstallDirs names the documents' folder for the project (console_programs): the package's
# is console-programs, unless CMAKE_INSTALL_DOCDIR is given.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/console-programs)
  GNUInstallDirs_get_absolute_install_dir(CMAKE_INSTALL_FULL_DOCDIR CMAKE_INSTALL_DOCDIR DOCDIR)
endif()

# The manual pages with their shared preamble (man/preamble.man), the version and its date
# filled in (@PREAMBLE@, @VERSION@, @DATE@), for both systems: the date is the changelog's top
# entry's, as YYYY-MM-DD.
function(configure_pages VERSION)
  file(READ man/preamble.man PREAMBLE)
  string(REGEX REPLACE "\n$" "" PREAMBLE "${PREAMBLE}")
  file(STRINGS packaging/changelog trailer REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ " LIMIT_COUNT 1)
  if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    message(FATAL_ERROR "packaging/changelog: no dated line ends its top entry")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  foreach(number month day)
    string(LENGTH "${${number}}" length)
    if(length EQUAL 1)
      set(${number} 0${${number}})
    endif()
  endforeach()
  set(DATE ${year}-${month}-${day})
  foreach(page IN LISTS PROGRAMS)
    configure_file(man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  endforeach()
endfunction()
configure_pages(${PROJECT_VERSION})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
                                                               ${CMAKE_SOURCE_DIR}/man/preamble.man)

if(WIN32)
  # Named by processor: win64, or win32 for the 32-bit build. The zip's folder bears the name.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(zip_folder console-programs-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  set(CPACK_PACKAGE_FILE_NAME ${zip_folder})
  # The zip holds the programs at its top, beside a README for Windows users, the licence,
  # the notices of the MinGW-w64 runtime parts linked into the programs and the manual pages
  # rendered as plain text for Windows, all as Windows text.
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION .)
  set(texts ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt ${CMAKE_BINARY_DIR}/NOTICES.txt)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/README.txt
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/packaging/README-windows.txt
                             -DOUTPUT=${CMAKE_BINARY_DIR}/README.txt -DCONFIGURE=ON
                             -DVERSION=${PROJECT_VERSION} -DFOLDER=${zip_folder}
                             -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
                     DEPENDS packaging/README-windows.txt cmake/crlf.cmake VERBATIM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/LICENSE.txt
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/LICENSE
                             -DOUTPUT=${CMAKE_BINARY_DIR}/LICENSE.txt -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
                     DEPENDS LICENSE cmake/crlf.cmake VERBATIM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/NOTICES.txt
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/packaging/NOTICES-windows.txt
                             -DOUTPUT=${CMAKE_BINARY_DIR}/NOTICES.txt -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
                     DEPENDS packaging/NOTICES-windows.txt cmake/crlf.cmake VERBATIM)
  # Rendered where the cross build runs: mandoc's plain text, without its overstrikes and tabs,
  # of each page with the register windows set, which selects the text written for Windows,
  # indented by 3 columns instead of a manual page's 7.
  find_program(MANDOC mandoc)
  find_program(COL col)
  if(MANDOC AND COL)
    foreach(page IN LISTS PROGRAMS)
      add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.txt
                         COMMAND sh -c "{ printf '.nr windows 1\\n'; cat \"$1\"; } | \"$0\" -T ascii -O indent=3 | \"$2\" -bx > \"$3\""
                                 ${MANDOC} ${CMAKE_BINARY_DIR}/man/${page}.1 ${COL} ${CMAKE_BINARY_DIR}/${page}.plain
                         COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/${page}.plain -DPAGE=ON
                                 -DOUTPUT=${CMAKE_BINARY_DIR}/${page}.txt -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
                         DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1 cmake/crlf.cmake VERBATIM)
      list(APPEND texts ${CMAKE_BINARY_DIR}/${page}.txt)
    endforeach()
  else()
    message(STATUS "mandoc or col not found: the zip holds no manual pages (Debian: apt-get install mandoc bsdextrautils)")
  endif()
  add_custom_target(windows_texts ALL DEPENDS ${texts})
  install(FILES ${texts} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
else()
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Manual pages and the changelog as Debian ships them: gzip -9n, so that no name or time
  # goes into the archive. Without gzip the pages are installed as they are.
  set(doc ${CMAKE_INSTALL_DOCDIR})
  set(pages)
  foreach(program IN LISTS PROGRAMS)
    list(APPEND pages ${CMAKE_BINARY_DIR}/man/${program}.1)
  endforeach()
  # The Debian copyright file and changelog, for the package and an install; the archive has
  # LICENSE and CHANGES.
  set(changelog)
  if(NOT MUSL_STATIC)
    install(FILES packaging/copyright DESTINATION ${doc})
    set(changelog ${CMAKE_SOURCE_DIR}/packaging/changelog)
  endif()
  find_program(GZIP gzip)
  if(GZIP)
    set(compressed)
    foreach(source ${pages} ${changelog})
      get_filename_component(name ${source} NAME)
      set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
      add_custom_command(OUTPUT ${output}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
                         COMMAND ${GZIP} -9n -c ${source} > ${output}
                         DEPENDS ${source} VERBATIM)
      list(APPEND compressed ${output})
    endforeach()
    add_custom_target(compressed_pages ALL DEPENDS ${compressed})
    foreach(page IN LISTS PROGRAMS)
      install(FILES ${CMAKE_BINARY_DIR}/compressed/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    if(changelog)
      install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz DESTINATION ${doc})
    endif()
  else()
    message(STATUS "gzip not found: the manual pages are installed uncompressed")
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    if(changelog)
      install(FILES ${changelog} DESTINATION ${doc})
    endif()
  endif()
  if(MUSL_STATIC)
    # The Linux archive of static-PIE musl programs (cmake/musl.cmake): one folder of its own
    # name, holding what is installed (bin/, share/) and, at its top, the README for the
    # archive's user, with its folder name filled in, and LICENSE.
    if(NOT MUSL_ARCHIVE_PROCESSOR)
      set(MUSL_ARCHIVE_PROCESSOR ${CMAKE_SYSTEM_PROCESSOR})
    endif()
    set(CPACK_SYSTEM_NAME ${MUSL_ARCHIVE_PROCESSOR}-linux-musl)
    set(CPACK_PACKAGE_FILE_NAME console-programs-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
    function(archive_readme VERSION FOLDER)
      # What uname -m prints on the archive's machines: armv7l, or armv8l where a 64-bit ARM
      # processor runs a 32-bit system; armv6l on a Pi 1 or Zero.
      if(MUSL_ARCHIVE_PROCESSOR STREQUAL "armv7")
        set(UNAME "`armv7l` or `armv8l`")
      elseif(MUSL_ARCHIVE_PROCESSOR STREQUAL "armv6")
        set(UNAME "`armv6l` or another word beginning with `arm`")
      else()
        set(UNAME "`${MUSL_ARCHIVE_PROCESSOR}`")
      endif()
      configure_file(packaging/README-linux.md ${CMAKE_BINARY_DIR}/README-archive.md @ONLY)
    endfunction()
    archive_readme(${PROJECT_VERSION} ${CPACK_PACKAGE_FILE_NAME})
    install(FILES ${CMAKE_BINARY_DIR}/README-archive.md DESTINATION . RENAME README.md)
    # What changed, for the archive's user: each entry of the changelog as its version and
    # date, then its items, without Debian's distribution, urgency and maintainer.
    file(STRINGS packaging/changelog lines)
    set(changes "")
    set(items "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^console-programs \\(([^)]+)\\) ")
        set(version ${CMAKE_MATCH_1})
      elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+ [A-Z][a-z][a-z] [0-9]+) ")
        string(APPEND changes "Version ${version}, ${CMAKE_MATCH_1}\n${items}\n")
        set(items "")
      elseif(line MATCHES "^  \\* (.*)")
        string(APPEND items "- ${CMAKE_MATCH_1}\n")
      elseif(line MATCHES "^    (.*)")
        string(APPEND items "  ${CMAKE_MATCH_1}\n")
      endif()
    endforeach()
    string(STRIP "${changes}" changes)
    file(WRITE ${CMAKE_BINARY_DIR}/CHANGES "${changes}\n")
    install(FILES ${CMAKE_BINARY_DIR}/CHANGES DESTINATION .)
    install(FILES LICENSE DESTINATION .)
    set(CPACK_GENERATOR TGZ)
  else()
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  endif()

  if(CMAKE_CROSSCOMPILING AND CROSS_TRIPLET)
    # The package of another architecture, named by Debian's name for it.
    execute_process(COMMAND dpkg-architecture -t${CROSS_TRIPLET} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET RESULT_VARIABLE no_architecture)
    if(no_architecture OR NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
      message(STATUS "dpkg-architecture does not know ${CROSS_TRIPLET}: no Debian package of this build (Debian: apt-get install dpkg-dev)")
    endif()
  endif()
  if(NOT MUSL_STATIC)
    # The Debian package's Depends, by one rule for every architecture, run by cpack.
    set(CPACK_READELF ${CMAKE_READELF})
    list(TRANSFORM PROGRAMS PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE CPACK_PROGRAM_FILES)
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/glibc-depends.cmake)
  endif()
endif()

set(PACKAGE_MAINTAINER "Console programs maintainers <maintainers@console-programs.invalid>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_NAME console-programs)
set(CPACK_PACKAGE_VENDOR "The console-programs authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small interactive console programs")
# A line for each program, its manual page's line under NAME.
set(CPACK_PACKAGE_DESCRIPTION "")
foreach(program IN LISTS PROGRAMS)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "${program}: ${${program}_summary}.\n")
endforeach()
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
