// Any bytes, read once by the C library's "%lf" and "%d" and once by ours: the same outcome.
#include "scanf_match.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    for (const std::string &difference : {real_differs_from_scanf(input), integer_differs_from_scanf(input)}) {
        if (!difference.empty()) {
            std::fprintf(stderr, "%s\n", difference.c_str());
            std::abort();
        }
    }
    return 0;
}
