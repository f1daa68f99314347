// Preloaded into the programs under test. The <cctype> functions accept only EOF and the
// values of unsigned char; glibc quietly accepts a negative char too, so a plain char above
// 127 handed over unconverted would go unnoticed. Here any other value is reported on
// standard error, which fails the test that ran the program.
#include <cstdio>
#include <dlfcn.h>

namespace {

using classifier = int (*)(int);

int checked(const char *name, int c)
{
    if (c != EOF && (c < 0 || c > 255))
        std::fprintf(stderr, "%s(%d): not an unsigned char or EOF\n", name, c);
    auto real = reinterpret_cast<classifier>(dlsym(RTLD_NEXT, name));
    return real(c);
}

} // namespace

#define CHECKED(name) \
    extern "C" int name(int c) { return checked(#name, c); }

CHECKED(isalnum)
CHECKED(isalpha)
CHECKED(isdigit)
CHECKED(islower)
CHECKED(isspace)
CHECKED(isupper)
CHECKED(tolower)
CHECKED(toupper)
