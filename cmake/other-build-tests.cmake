# A build without a test driver of its own (release, Windows, another architecture) is
# tested by the default build's driver, started against this build's programs: ctest in this
# folder (ctest --preset X) reads the CTestTestfile.cmake written here, which says in one line
# what to build first where something is missing, and then fails on a test named for it; for
# Windows it makes the Wine prefix.
set(DRIVER_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "The build whose test driver runs against this build's programs (the default preset's)")

get_filename_component(folder ${CMAKE_BINARY_DIR} NAME)
if(folder MATCHES "^build-(.+)$")
  set(preset ${CMAKE_MATCH_1})
  set(build_this "cmake --build --preset ${preset}")
else()
  set(preset "")
  set(build_this "cmake --build ${CMAKE_BINARY_DIR} --target all checked_programs")
endif()
# Without the tests, a native build says so first; the driver's own folder has none to run.
set(testing_off "")
if(NOT BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING)
  set(testing_off "${folder} is configured with BUILD_TESTING=OFF, so the default build's tests run against its programs; ")
  get_filename_component(driver_folder ${DRIVER_BUILD_DIR} ABSOLUTE)
  if(driver_folder STREQUAL CMAKE_BINARY_DIR)
    file(WRITE ${CMAKE_BINARY_DIR}/CTestTestfile.cmake
         "# Written by cmake/other-build-tests.cmake: this build has no tests.\n"
         "message(NOTICE \"${folder} is configured with BUILD_TESTING=OFF, so it has no tests: configure it again with -DBUILD_TESTING=ON\")\n"
         "add_test(testing_off \"${CMAKE_COMMAND}\" -E false)\n")
    return()
  endif()
endif()
if(WIN32)
  set(launcher_missing "no Wine was found when ${folder} was configured: install it (Debian: apt-get install wine wine64) and configure again")
else()
  set(launcher_missing "no qemu-user was found when ${folder} was configured: install it (Debian: apt-get install qemu-user) and configure again")
endif()

set(checked parity segment area modtext reader_check)

set(tests_file [=[
# Written by cmake/other-build-tests.cmake: the default build's tests, run against the
# programs of this folder.
cmake_policy(VERSION 3.21)
set(programs "@CMAKE_BINARY_DIR@")
set(driver "@DRIVER_BUILD_DIR@/tests")
set(ready TRUE)
# What is missing, in one line, and a test named for it that fails: ctest does not pass on none.
function(not_ready test line)
  message(NOTICE "@testing_off@${line}")
  add_test(${test} "@CMAKE_COMMAND@" -E false)
  set(ready FALSE PARENT_SCOPE)
endfunction()
foreach(file @checked@)
  if(ready AND NOT EXISTS "${programs}/${file}@CMAKE_EXECUTABLE_SUFFIX@")
    not_ready(not_built "@folder@ lacks ${file}@CMAKE_EXECUTABLE_SUFFIX@: build it first (@build_this@)")
  endif()
endforeach()
if(ready AND "@CMAKE_CROSSCOMPILING@" AND NOT EXISTS "${programs}/launcher.txt")
  not_ready(launcher_missing "@launcher_missing@")
endif()
if(ready AND NOT (EXISTS "${driver}/dialogue_tests" AND EXISTS "${driver}/reader_tests"))
  not_ready(default_build_missing "the tests of @folder@ run from the default build: cmake --preset default && cmake --build --preset default")
endif()
# Wine writes to standard error at a prefix's first start, and while it is not quiet: the
# tests would take that for the program's.
if(ready AND "@WIN32@")
  if("$ENV{WINEDEBUG}" STREQUAL "")
    set(ENV{WINEDEBUG} -all)
  endif()
  if("$ENV{WINEPREFIX}" STREQUAL "")
    set(ENV{WINEPREFIX} "@CMAKE_SOURCE_DIR@/build-wine")
  endif()
  # system.reg is written only when the wineserver saves it, which a persistent one may not
  # have done yet: the Windows folder shows that wineboot made the prefix.
  if(NOT IS_DIRECTORY "$ENV{WINEPREFIX}/drive_c/windows/system32")
    message(STATUS "Making the Wine prefix $ENV{WINEPREFIX} (wineboot -i)")
    # Through sh, with Wine's output sent elsewhere: the Wine services that it leaves running
    # would hold a pipe of ctest's open.
    execute_process(COMMAND sh -c "wineboot -i </dev/null >/dev/null 2>&1" RESULT_VARIABLE failed)
    if(failed OR NOT IS_DIRECTORY "$ENV{WINEPREFIX}/drive_c/windows/system32")
      not_ready(wine_prefix_missing "wineboot -i made no Wine prefix in $ENV{WINEPREFIX}: run WINEPREFIX=$ENV{WINEPREFIX} wineboot -i and see why")
    endif()
  endif()
endif()
if(ready)
  include("${driver}/CTestTestfile.cmake")
endif()
]=])
string(CONFIGURE "${tests_file}" tests_file @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/CTestTestfile.cmake "${tests_file}")
