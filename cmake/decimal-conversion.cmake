# Which conversion gives the readers' decimal answers their correctly rounded value, chosen
# once from what the compiler and its libraries are (hexadecimal answers are rounded by the
# reader itself everywhere):
# - strtod, where the C library's is correctly rounded: glibc's (integer arithmetic, the same
#   on every architecture), and the C libraries of macOS and the BSDs (David Gay's conversion;
#   not tested by this project);
# - std::from_chars where the C runtime's strtod is not (MinGW-w64's), from a C++ library that
#   implements it itself: libstdc++ 12 or later, or Microsoft's STL.
# Sets READER_DECIMAL_CONVERSION, and READER_ALSO_FROM_CHARS where from_chars could be used
# as well (for testing it beside strtod).
include(CheckCXXSourceCompiles)

function(reader_probe variable headers condition)
  # The probe needs the standard's from_chars, whatever the compiler's default standard.
  if(NOT CMAKE_CXX_STANDARD)
    set(CMAKE_CXX_STANDARD 17)
  endif()
  set(source "")
  foreach(header IN LISTS headers)
    string(APPEND source "#include <${header}>\n")
  endforeach()
  string(APPEND source "#if !(${condition})\n#error\n#endif\nint main() { return 0; }\n")
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("${source}" ${variable})
endfunction()

reader_probe(reader_has_glibc "cstdlib" "defined(__GLIBC__)")
reader_probe(reader_has_gay_strtod "cstdlib"
             "defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__) || defined(__DragonFly__)")
reader_probe(reader_has_libstdcxx_from_chars "charconv"
             "defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 12 && defined(__cpp_lib_to_chars)")
reader_probe(reader_has_msvc_stl_from_chars "charconv" "defined(_MSVC_STL_VERSION) && defined(__cpp_lib_to_chars)")
reader_probe(reader_is_windows "cstdlib" "defined(_WIN32)")

if(reader_has_libstdcxx_from_chars OR reader_has_msvc_stl_from_chars)
  set(READER_FROM_CHARS_CORRECT ON)
else()
  set(READER_FROM_CHARS_CORRECT OFF)
endif()

if(reader_has_glibc)
  set(READER_DECIMAL_CONVERSION strtod)
  set(reader_why "glibc's strtod")
elseif(reader_has_gay_strtod)
  set(READER_DECIMAL_CONVERSION strtod)
  set(reader_why "the C library's strtod (David Gay's conversion, untested by this project)")
elseif(reader_is_windows AND READER_FROM_CHARS_CORRECT)
  set(READER_DECIMAL_CONVERSION from_chars)
  if(reader_has_libstdcxx_from_chars)
    set(reader_why "std::from_chars of libstdc++, not the C runtime's strtod")
  else()
    set(reader_why "std::from_chars of Microsoft's STL, not the C runtime's strtod")
  endif()
else()
  # One line: CMake leaves a message that starts with a space unwrapped.
  message(FATAL_ERROR " No decimal conversion known to be correctly rounded here: the readers need glibc, macOS or a BSD (strtod), or on Windows libstdc++ 12 or later or Microsoft's STL (std::from_chars)")
endif()
message(STATUS "Readers: decimal answers converted by ${reader_why}")

# Where from_chars is correct beside strtod, the readers are checked converting by it too.
set(READER_ALSO_FROM_CHARS OFF)
if(READER_FROM_CHARS_CORRECT AND NOT READER_DECIMAL_CONVERSION STREQUAL "from_chars")
  set(READER_ALSO_FROM_CHARS ON)
endif()

# Compiles reader.cpp into target (a library, or a test that builds it in) converting decimals
# by the conversion given.
function(reader_converts_by target conversion)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/reader)
  string(TOUPPER ${conversion} upper)
  target_compile_definitions(${target} PRIVATE READER_DECIMAL_${upper})
endfunction()

# A reader library converting decimals by the conversion given.
function(add_reader_library name conversion)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/reader/reader.cpp)
  target_link_libraries(${name} PUBLIC program_flags)
  reader_converts_by(${name} ${conversion})
endfunction()
