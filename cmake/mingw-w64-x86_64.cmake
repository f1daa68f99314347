# Cross-builds the programs for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)

find_program(MINGW_CXX NAMES ${triplet}-g++-posix ${triplet}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${MINGW_CXX})
get_filename_component(mingw_prefix "${MINGW_CXX}" DIRECTORY)
find_program(MINGW_WINDRES NAMES ${triplet}-windres HINTS ${mingw_prefix})
if(MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${MINGW_WINDRES})
endif()

# The target's headers and libraries stand beside the compiler's bin folder.
get_filename_component(mingw_root "${mingw_prefix}/../${triplet}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH ${mingw_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Each .exe runs alone: the compiler's runtime libraries are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(WINE wine)
if(WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE})
endif()
