# Cross-builds the programs for another Debian architecture, chosen by its GNU triplet:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake -DCROSS_TRIPLET=aarch64-linux-gnu
# Needs Debian's g++-<triplet>; qemu-user, where it is installed, runs what is built. The cross
# musl builds take it too (cmake/musl.cmake).
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET)
if(NOT CROSS_TRIPLET)
  message(FATAL_ERROR "Set CROSS_TRIPLET to the GNU triplet of the target, such as aarch64-linux-gnu")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${CROSS_TRIPLET}")
find_program(CROSS_CXX NAMES ${CROSS_TRIPLET}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${CROSS_CXX})

# qemu-user names some processors otherwise than the triplet does, and finds the target's
# libraries in /usr/<triplet>, where Debian keeps them, beside the compiler's /usr/bin.
string(REGEX REPLACE "^i[3-6]86$" i386 qemu_processor "${CMAKE_SYSTEM_PROCESSOR}")
string(REPLACE powerpc64le ppc64le qemu_processor "${qemu_processor}")
find_program(CROSS_QEMU NAMES qemu-${qemu_processor})
if(CROSS_QEMU)
  get_filename_component(cross_root "${CROSS_CXX}/../../${CROSS_TRIPLET}" ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_QEMU} -L ${cross_root} ${qemu_options})
endif()
