// Bytes as a failure message shows them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace driver {

// How visible() shows one byte: an escape such as \n or \x1b, or the byte itself, which is
// then written into code.
inline const char *visible_byte(unsigned char c, char (&code)[5])
{
    switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\\': return "\\\\";
    case '"': return "\\\"";
    default: break;
    }
    if (c < 32 || c > 126) {
        std::snprintf(code, sizeof code, "\\x%02x", c);
    } else {
        code[0] = static_cast<char>(c);
        code[1] = '\0';
    }
    return code;
}

// The bytes with every control character, backslash, quote and byte above 126 escaped, in
// quotes, so that a missing space or newline shows.
std::string visible(const std::string &bytes);
// The same for the first limit bytes at most, with the length of the whole where it is cut.
std::string visible_start(const std::string &bytes, std::size_t limit = 200);

} // namespace driver
