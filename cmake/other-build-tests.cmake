# A build without a test driver of its own (release, Windows, another architecture, another
# compiler) is tested by the default build's driver, started against this build's programs:
# ctest in this folder, plain or through its preset, reads the CTestTestfile.cmake written
# here. It points the driver at this folder's programs, whatever the environment says, and
# includes the tests of the programs under test (tests/on_target), not those of the host's
# own code. Where something is missing it says in one line what to run, from any folder, and
# fails on a test named for it.
set(DRIVER_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "The build whose test driver runs against this build's programs (the default preset's)")
get_filename_component(driver_folder ${DRIVER_BUILD_DIR} ABSOLUTE)

function(shell_quoted out path)
  if(path MATCHES "[^-A-Za-z0-9_./=+]")
    set(path "'${path}'")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
shell_quoted(source_q "${CMAKE_SOURCE_DIR}")
shell_quoted(this_q "${CMAKE_BINARY_DIR}")
shell_quoted(driver_q "${driver_folder}")
get_filename_component(folder ${CMAKE_BINARY_DIR} NAME)
get_filename_component(driver_name ${driver_folder} NAME)
set(build_this "cmake --build ${this_q} --target all programs_under_test -j 4")
set(build_driver "cmake --build ${driver_q} -j 4")
# The driver folder configured afresh, without a cache that may have left the tests out, and
# built: what mends it whether it is absent, configured without tests, or not built.
if(CMAKE_VERSION VERSION_LESS 3.24)
  set(fresh_driver "rm -rf ${driver_q} && cmake -S ${source_q} -B ${driver_q} && ${build_driver}")
else()
  set(fresh_driver "cmake --fresh -S ${source_q} -B ${driver_q} && ${build_driver}")
endif()

# Without the tests, a native build says so first; the driver's own folder has none to run.
set(testing_off "")
if(NOT BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING)
  set(testing_off "${folder} is configured with BUILD_TESTING=OFF, so the default build's tests run against its programs; ")
  if(driver_folder STREQUAL CMAKE_BINARY_DIR)
    file(WRITE ${CMAKE_BINARY_DIR}/CTestTestfile.cmake
         "# Written by cmake/other-build-tests.cmake: this build has no tests.\n"
         "message(NOTICE \"${folder} is configured with BUILD_TESTING=OFF, so it has no tests: configure it again with them: cmake -DBUILD_TESTING=ON ${this_q} && ${build_driver}\")\n"
         "add_test(testing_off \"${CMAKE_COMMAND}\" -E false)\n")
    return()
  endif()
endif()

# What the driver is told of these programs: how they are named, and which target they are
# for (the spelling of a not-a-number, which NEEDED to expect), and what runs them.
set(launcher_missing "qemu-user (Debian: apt-get install qemu-user)")
if(WIN32)
  set(launcher_missing "Wine (Debian: apt-get install wine wine64)")
  set(target windows)
elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  set(launcher_missing "Node (Debian: apt-get install nodejs)")
  set(target wasm32-wasi)
elseif(CMAKE_CXX_COMPILER MATCHES "musl-g\\+\\+$")
  # Named as the musl presets are: by the processor that the archive is named for.
  if(MUSL_ARCHIVE_PROCESSOR)
    set(target ${MUSL_ARCHIVE_PROCESSOR}-linux-musl)
  else()
    set(target ${CMAKE_SYSTEM_PROCESSOR}-linux-musl)
  endif()
  if(MUSL_STATIC)
    string(APPEND target -static)
  endif()
elseif(CMAKE_CROSSCOMPILING)
  set(target ${CROSS_TRIPLET})
else()
  set(target "")
endif()
set(checked ${PROGRAMS} reader_check)
# Against another build the property tests try fewer inputs than their own 2,400, unless
# PROPERTY_COUNT is given to ctest: qemu-user and Wine take tens of milliseconds to start each
# program, and CI tests fourteen such builds. The release preset, whose programs are
# packaged, sets none.
set(BORROWED_PROPERTY_COUNT 200 CACHE STRING
    "Property inputs of each property test against this build's programs (empty: the tests' own)")

set(tests_file [=[
# Written by cmake/other-build-tests.cmake: the default build's tests, run against the
# programs of this folder.
cmake_policy(VERSION 3.21)
# A copy of these programs elsewhere, such as the Linux archive unpacked, is tested by a
# CTestTestfile.cmake of its own folder that sets programs and includes this one
# (tests/builds/downloads_check.sh).
if(NOT DEFINED programs)
  set(programs "@CMAKE_BINARY_DIR@")
endif()
set(driver "@driver_folder@")
set(ENV{DIALOGUE_PROGRAM_DIR} "${programs}")
set(ENV{DIALOGUE_EXE_SUFFIX} "@CMAKE_EXECUTABLE_SUFFIX@")
set(ENV{DIALOGUE_TARGET} "@target@")
if(NOT "@BORROWED_PROPERTY_COUNT@" STREQUAL "" AND "$ENV{PROPERTY_COUNT}" STREQUAL "")
  set(ENV{PROPERTY_COUNT} @BORROWED_PROPERTY_COUNT@)
endif()
set(ready TRUE)
# What is missing, in one line, and a test named for it that fails: ctest does not pass on none.
function(not_ready test line)
  message(NOTICE "@testing_off@${line}")
  add_test(${test} "@CMAKE_COMMAND@" -E false)
  set(ready FALSE PARENT_SCOPE)
endfunction()
foreach(file @checked@)
  if(ready AND NOT EXISTS "${programs}/${file}@CMAKE_EXECUTABLE_SUFFIX@")
    not_ready(not_built "@folder@ lacks ${file}@CMAKE_EXECUTABLE_SUFFIX@: build it first: @build_this@")
  endif()
endforeach()
if(ready AND "@CMAKE_CROSSCOMPILING@" AND NOT EXISTS "${programs}/launcher.txt")
  not_ready(launcher_missing "@folder@ was configured where no @launcher_missing@ was found to run its programs: install it and configure again: cmake @this_q@")
endif()
# The driver's folder: configured with tests that cannot be built (no GoogleTest, no MPFR),
# or absent, configured without its tests (BUILD_TESTING=OFF, another compiler) or not built.
if(ready AND EXISTS "${driver}/tests/no-driver.txt")
  file(READ "${driver}/tests/no-driver.txt" why)
  string(STRIP "${why}" why)
  not_ready(default_build_missing "the tests of @folder@ run from the default build, and @driver_name@ builds none: ${why}")
elseif(ready AND NOT (EXISTS "${driver}/tests/on_target/dialogue_tests" AND EXISTS "${driver}/tests/on_target/reader_tests"))
  not_ready(default_build_missing "the tests of @folder@ run from the default build, @driver_name@, which is not made: make it: @fresh_driver@")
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
  include("${driver}/tests/on_target/CTestTestfile.cmake")
endif()
]=])
string(CONFIGURE "${tests_file}" tests_file @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/CTestTestfile.cmake "${tests_file}")
