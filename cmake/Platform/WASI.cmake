# The WebAssembly System Interface, which CMake does not know (cmake/wasm32-wasi.cmake).
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
