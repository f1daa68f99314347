# Builds the programs against musl instead of glibc (Debian: musl-dev), with g++ through
# cmake/musl-g++; MUSL_STATIC=ON links them static-PIE, for the Linux archive (cpack -G TGZ).
# MUSL_TRIPLET, the GNU triplet of a cross g++ (Debian: g++-<triplet> and musl-dev:ARCH),
# builds for another architecture as cmake/linux-cross.cmake does, run here under qemu-user:
#   cmake -S . -B build-musl -DCMAKE_TOOLCHAIN_FILE=cmake/musl.cmake [-DMUSL_STATIC=ON] [-DMUSL_TRIPLET=aarch64-linux-gnu]
if(MUSL_TRIPLET)
  # The archive is named by the processor as uname -m names it (CMAKE_SYSTEM_PROCESSOR), and
  # its README says what uname -m prints (MUSL_UNAME): Debian's armhf is ARMv7, armv7l or armv8l
  # where a 64-bit ARM processor runs a 32-bit system, and its armel (ARMv5TE) runs on the ARMv6
  # of the Pi 1 and Zero, the least it is meant for: qemu runs it as an ARM1176, the Pi 1's.
  if(MUSL_TRIPLET STREQUAL "arm-linux-gnueabihf")
    set(processor armv7)
    set(MUSL_UNAME "`armv7l` or `armv8l`")
  elseif(MUSL_TRIPLET STREQUAL "arm-linux-gnueabi")
    set(processor armv6)
    set(MUSL_UNAME "`armv6l` or another word beginning with `arm`")
    set(qemu_options -cpu arm1176)
  endif()
  set(CROSS_TRIPLET ${MUSL_TRIPLET})
  include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
  if(processor)
    set(CMAKE_SYSTEM_PROCESSOR ${processor})
  endif()
  set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/musl-g++ --gxx=${CROSS_CXX})
  # CMake finds a cross g++'s tools by its name, which musl-g++ hides: cpack strips with these.
  foreach(tool AR RANLIB STRIP NM OBJDUMP READELF)
    string(TOLOWER ${tool} name)
    find_program(CMAKE_${tool} ${MUSL_TRIPLET}-${name})
  endforeach()
else()
  set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/musl-g++)
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MUSL_STATIC MUSL_TRIPLET)
if(MUSL_STATIC)
  # Static and position-independent: no library and no loader, and loaded at another address
  # each time, as a PIE is. Compiled as PIE whatever HARDENING says.
  set(CMAKE_CXX_FLAGS_INIT "-fPIE")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-pie")
endif()
