# Builds the programs against musl instead of glibc (Debian: musl-dev), with g++ through
# cmake/musl-g++; MUSL_STATIC=ON links them static-PIE, for the Linux archive (cpack -G TGZ).
# MUSL_TRIPLET, the GNU triplet of a cross g++ (Debian: g++-<triplet> and musl-dev:ARCH),
# builds for another architecture, run here under qemu-user:
#   cmake -S . -B build-musl -DCMAKE_TOOLCHAIN_FILE=cmake/musl.cmake [-DMUSL_STATIC=ON] [-DMUSL_TRIPLET=aarch64-linux-gnu]
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MUSL_STATIC MUSL_TRIPLET)
if(MUSL_TRIPLET)
  set(CMAKE_SYSTEM_NAME Linux)
  string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${MUSL_TRIPLET}")
  # The archive is named by the processor as uname -m names it: Debian's armhf is ARMv7, and
  # its armel (ARMv5TE) runs on the ARMv6 of the Pi 1 and Zero, the least it is meant for:
  # qemu runs it as an ARM1176, the Pi 1's processor.
  if(MUSL_TRIPLET STREQUAL "arm-linux-gnueabihf")
    set(MUSL_ARCHIVE_PROCESSOR armv7)
  elseif(MUSL_TRIPLET STREQUAL "arm-linux-gnueabi")
    set(MUSL_ARCHIVE_PROCESSOR armv6)
    set(qemu_cpu -cpu arm1176)
  endif()
  find_program(MUSL_CROSS_GXX NAMES ${MUSL_TRIPLET}-g++ REQUIRED)
  set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/musl-g++ --gxx=${MUSL_CROSS_GXX})
  # CMake finds a cross g++'s tools by its name, which musl-g++ hides: cpack strips with these.
  foreach(tool AR RANLIB STRIP NM OBJDUMP READELF)
    string(TOLOWER ${tool} name)
    find_program(CMAKE_${tool} ${MUSL_TRIPLET}-${name})
  endforeach()
  # qemu-user names 32-bit x86 i386. A static program needs no -L: it loads nothing.
  string(REGEX REPLACE "^i[3-6]86$" "i386" qemu_processor "${CMAKE_SYSTEM_PROCESSOR}")
  find_program(MUSL_QEMU NAMES qemu-${qemu_processor})
  if(MUSL_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MUSL_QEMU} ${qemu_cpu})
  endif()
else()
  set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/musl-g++)
endif()
if(MUSL_STATIC)
  # Static and position-independent: no library and no loader, and loaded at another address
  # each time, as a PIE is. Compiled as PIE whatever HARDENING says.
  set(CMAKE_CXX_FLAGS_INIT "-fPIE")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-pie")
endif()
