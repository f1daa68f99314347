# Builds the programs for WebAssembly, wasm32-wasi, with clang and wasi-libc (Debian: clang-14
# lld-14 wasi-libc libc++-14-dev-wasm32 libclang-rt-14-dev-wasm32):
#   cmake -S . -B build-wasm32-wasi -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake knows no WASI: cmake/Platform/WASI.cmake names its programs .wasm.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

find_program(WASI_CXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_CXX_COMPILER ${WASI_CXX})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian keeps wasi-libc in /usr/include/wasm32-wasi and /usr/lib/wasm32-wasi, where this clang
# looks: no sysroot to give. The modules leave out the names of their functions, which no
# runtime needs: a fifth of the size, for the page too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--strip-all")

# web/wasi-run starts each program under Node's WASI, where node is installed.
find_program(NODE node)
if(NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../web/wasi-run)
endif()
