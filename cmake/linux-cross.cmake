# Cross-builds the programs for another Debian architecture, chosen by its GNU triplet:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake -DCROSS_TRIPLET=aarch64-linux-gnu
# Needs Debian's g++-<triplet>; qemu-user, where it is installed, runs what is built.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET)
if(NOT CROSS_TRIPLET)
  message(FATAL_ERROR "Set CROSS_TRIPLET to the GNU triplet of the target, such as aarch64-linux-gnu")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${CROSS_TRIPLET}")

find_program(CROSS_CXX NAMES ${CROSS_TRIPLET}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${CROSS_CXX})
# Debian keeps a target's libraries in /usr/<triplet>, beside the compiler's /usr/bin.
get_filename_component(cross_prefix "${CROSS_CXX}" DIRECTORY)
get_filename_component(CROSS_ROOT "${cross_prefix}/../${CROSS_TRIPLET}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH ${CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# qemu-user names some processors otherwise than the triplet does.
set(qemu_names i686 i386 powerpc64le ppc64le)
list(FIND qemu_names ${CMAKE_SYSTEM_PROCESSOR} at)
if(at EQUAL -1)
  set(qemu_processor ${CMAKE_SYSTEM_PROCESSOR})
else()
  math(EXPR at "${at} + 1")
  list(GET qemu_names ${at} qemu_processor)
endif()
find_program(CROSS_QEMU NAMES qemu-${qemu_processor})
if(CROSS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_QEMU} -L ${CROSS_ROOT})
endif()
