/*
 * Renders bytes as quoted, escaped text, cutting long input before escaping so that the limit
 * counts raw bytes.
 */
#include "visible.h"

#include <cstdio>

namespace driver {

std::string visible(const std::string &bytes)
{
    std::string result = "\"";
    // Unsigned, so byte 0xff is 255 and prints as \xff; a negative char would widen to more hex
    // digits.
    for (unsigned char c : bytes) {
        switch (c) {
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\\': result += "\\\\"; break;
        case '"': result += "\\\""; break;
        default:
            if (c < 32 || c > 126) {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02x", c);
                result += code;
            } else {
                result += static_cast<char>(c);
            }
        }
    }
    return result + "\"";
}

std::string visible_start(const std::string &bytes, std::size_t limit)
{
    if (bytes.size() <= limit)
        return visible(bytes);
    // At limit 200, 201 bytes show the first 200, then "... (201 bytes)" outside the quotes.
    return visible(bytes.substr(0, limit)) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

} // namespace driver
