# A build without a test driver of its own (release, Windows, another architecture, another
# compiler): ctest here, plain or through its preset, runs the default build's tests of the
# programs under test (tests/on_target), pointed at this folder's programs whatever the
# environment says. Where something is missing it says in one line what to run, from any
# folder, and fails on a test named for it.
set(DRIVER_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "The build whose test driver runs against this build's programs (the default preset's)")
get_filename_component(driver ${DRIVER_BUILD_DIR} ABSOLUTE)
get_filename_component(folder ${CMAKE_BINARY_DIR} NAME)
get_filename_component(driver_name ${driver} NAME)
# The driver's folder configured afresh, without a cache that may have left the tests out, and
# built: what mends it whether it is absent, configured without its tests, or not built.
set(build_this "cmake --build '${CMAKE_BINARY_DIR}' --target all programs_under_test -j 4")
set(build_driver "cmake --build '${driver}' -j 4")
set(fresh "cmake --fresh")
if(CMAKE_VERSION VERSION_LESS 3.24)
  set(fresh "rm -rf '${driver}' && cmake")
endif()
set(fresh_driver "${fresh} -S '${CMAKE_SOURCE_DIR}' -B '${driver}' && ${build_driver}")
# Without the tests, a native build says so first; the driver's own folder has none to run.
set(testing_off "")
if(NOT BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING)
  set(testing_off "${folder} is configured with BUILD_TESTING=OFF, so ")
  if(driver STREQUAL CMAKE_BINARY_DIR)
    string(CONCAT no_tests "${testing_off}it has no tests: configure it again with them: "
                  "cmake -DBUILD_TESTING=ON '${driver}' && ${build_driver}")
  endif()
  string(APPEND testing_off "the default build's tests run against its programs; ")
endif()
set(from_default "${testing_off}the tests of ${folder} run from the default build, ")

# What the driver is told of these programs: how they are named, and which target they are
# for (the spelling of a not-a-number, which NEEDED to expect), and what runs them.
if(WIN32)
  set(target windows)
  set(launcher "Wine (Debian: apt-get install wine wine64)")
elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  set(target wasm32-wasi)
  set(launcher "Node (Debian: apt-get install nodejs)")
else()
  set(launcher "qemu-user (Debian: apt-get install qemu-user)")
  if(CMAKE_CXX_COMPILER MATCHES "musl-g\\+\\+$")
    # Named as the musl presets are: by the processor that uname -m names (cmake/musl.cmake).
    set(target ${CMAKE_SYSTEM_PROCESSOR}-linux-musl)
    if(MUSL_STATIC)
      string(APPEND target -static)
    endif()
  elseif(CMAKE_CROSSCOMPILING)
    set(target ${CROSS_TRIPLET})
  endif()
endif()
# Fewer property inputs than the tests' own 2,400, unless PROPERTY_COUNT is given to ctest:
# qemu-user and Wine take tens of milliseconds to start each program, and CI tests fourteen
# such builds. The release preset, whose programs are packaged, sets none.
set(BORROWED_PROPERTY_COUNT 200 CACHE STRING
    "Property inputs of each property test against this build's programs (empty: the tests' own)")

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CTestTestfile.cmake @ONLY CONTENT [=[
# Written by cmake/other-build-tests.cmake: the default build's tests, run against the
# programs of this folder, or those of a folder whose CTestTestfile.cmake sets programs and
# includes this one, such as the Linux archive unpacked (tests/builds/downloads_check.sh).
cmake_policy(VERSION 3.21)
if(NOT DEFINED programs)
  set(programs "@CMAKE_BINARY_DIR@")
endif()
set(ENV{DIALOGUE_PROGRAM_DIR} "${programs}")
set(ENV{DIALOGUE_EXE_SUFFIX} "@CMAKE_EXECUTABLE_SUFFIX@")
set(ENV{DIALOGUE_TARGET} "@target@")
if(NOT "@BORROWED_PROPERTY_COUNT@" STREQUAL "" AND "$ENV{PROPERTY_COUNT}" STREQUAL "")
  set(ENV{PROPERTY_COUNT} @BORROWED_PROPERTY_COUNT@)
endif()
# What is missing, in one line, and a test named for it that fails: ctest does not pass on none.
macro(missing test first rest)
  message(NOTICE "${first}${rest}")
  add_test(${test} "@CMAKE_COMMAND@" -E false)
  return()
endmacro()
if(NOT "@no_tests@" STREQUAL "")
  missing(testing_off "@no_tests@" "")
endif()
foreach(file @PROGRAMS@ reader_check)
  if(NOT EXISTS "${programs}/${file}@CMAKE_EXECUTABLE_SUFFIX@")
    missing(not_built "@testing_off@@folder@ lacks ${file}@CMAKE_EXECUTABLE_SUFFIX@: " "build it first: @build_this@")
  endif()
endforeach()
if("@CMAKE_CROSSCOMPILING@" AND NOT EXISTS "${programs}/launcher.txt")
  missing(launcher_missing "@folder@ was configured where no @launcher@ was found to run its programs: "
          "install it and configure again: cmake '@CMAKE_BINARY_DIR@'")
endif()
# The driver's folder: configured with tests that cannot be built (no GoogleTest, no MPFR),
# or absent, configured without its tests (BUILD_TESTING=OFF, another compiler) or not built.
if(EXISTS "@driver@/tests/no-driver.txt")
  file(READ "@driver@/tests/no-driver.txt" why)
  string(STRIP "${why}" why)
  missing(default_build_missing "@from_default@and @driver_name@ builds none: " "${why}")
elseif(NOT (EXISTS "@driver@/tests/on_target/dialogue_tests" AND EXISTS "@driver@/tests/on_target/reader_tests"))
  missing(default_build_missing "@from_default@@driver_name@, which is not made: " "make it: @fresh_driver@")
endif()
# Wine writes to standard error at a prefix's first start, and while it is not quiet: the
# tests would take that for the program's.
if("@WIN32@")
  if("$ENV{WINEDEBUG}" STREQUAL "")
    set(ENV{WINEDEBUG} -all)
  endif()
  if("$ENV{WINEPREFIX}" STREQUAL "")
    set(ENV{WINEPREFIX} "@CMAKE_SOURCE_DIR@/build-wine")
  endif()
  # system.reg is written only when the wineserver saves it, which a persistent one may not
  # have done yet: the Windows folder shows that wineboot made the prefix. Wine's output goes
  # elsewhere, through sh: the Wine services that it leaves running would hold a pipe of ctest's.
  if(NOT IS_DIRECTORY "$ENV{WINEPREFIX}/drive_c/windows/system32")
    message(STATUS "Making the Wine prefix $ENV{WINEPREFIX} (wineboot -i)")
    execute_process(COMMAND sh -c "wineboot -i </dev/null >/dev/null 2>&1" RESULT_VARIABLE failed)
    if(failed OR NOT IS_DIRECTORY "$ENV{WINEPREFIX}/drive_c/windows/system32")
      missing(wine_prefix_missing "wineboot -i made no Wine prefix in $ENV{WINEPREFIX}: "
              "run WINEPREFIX=$ENV{WINEPREFIX} wineboot -i and see why")
    endif()
  endif()
endif()
include("@driver@/tests/on_target/CTestTestfile.cmake")
]=])
