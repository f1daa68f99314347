// What none of the programs may be, for the checks' planted tests: it converts a decimal by
// the C library's strtod, and needs the C++ runtime.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    std::string text(argv[argc - 1]);
    text += " read as";
    std::printf("%s %g\n", text.c_str(), std::strtod(argv[argc - 1], nullptr));
}
