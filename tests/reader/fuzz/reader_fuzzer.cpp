// Any bytes, read by our "%lf" and "%d": the outcome that C's scanf gives (expected_outcome:
// glibc's fscanf, made C's where glibc 2.36 differs) and the correctly rounded value.
#include "expected.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    for (const std::string &difference : {differs_from_expected(reader_outcome::Conversion::real, input),
                                           differs_from_expected(reader_outcome::Conversion::integer, input)}) {
        if (!difference.empty()) {
            std::fprintf(stderr, "%s\n", difference.c_str());
            std::abort();
        }
    }
    return 0;
}
