# Cross-builds the programs for Windows with MinGW-w64, 64-bit or, with MINGW_PROCESSOR=i686,
# 32-bit (Debian: g++-mingw-w64-x86-64-posix, g++-mingw-w64-i686-posix).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake [-DMINGW_PROCESSOR=i686]
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_PROCESSOR)
if(NOT MINGW_PROCESSOR)
  set(MINGW_PROCESSOR x86_64)
endif()
if(NOT MINGW_PROCESSOR MATCHES "^(x86_64|i686)$")
  message(FATAL_ERROR "MINGW_PROCESSOR is x86_64 or i686, not ${MINGW_PROCESSOR}")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_PROCESSOR})
set(triplet ${MINGW_PROCESSOR}-w64-mingw32)

find_program(MINGW_CXX NAMES ${triplet}-g++-posix ${triplet}-g++ REQUIRED)
# CMake takes the resource compiler, windres, of the same prefix.
set(CMAKE_CXX_COMPILER ${MINGW_CXX})

# Each .exe runs alone: the compiler's runtime libraries are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine runs both kinds of program, the 32-bit ones once wine32 is installed.
find_program(WINE wine)
if(WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE})
endif()
