# The WebAssembly System Interface, which CMake does not know (cmake/wasm32-wasi.cmake).
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
