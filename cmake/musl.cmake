# Builds the programs against musl instead of glibc, on x86_64 Linux (Debian: musl-dev),
# with g++ through cmake/musl-g++; MUSL_STATIC=ON links them statically, for the Linux
# archive (cpack -G TGZ).
#   cmake -S . -B build-musl -DCMAKE_TOOLCHAIN_FILE=cmake/musl.cmake [-DMUSL_STATIC=ON]
# The programs run here as they are: no launcher.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MUSL_STATIC)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/musl-g++)
if(MUSL_STATIC)
  # Beside -pie, gcc links a static program that is no PIE: loaded where it was linked, it
  # needs no relocating at its start.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
