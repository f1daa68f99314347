/*
 * Quotes and escapes bytes for messages, cutting long input before escaping so that no escape is
 * split.
 */
#include "visible.h"

namespace driver {

std::string visible(const std::string &bytes)
{
    std::string result = "\"";
    // Each call may overwrite this, so append before the next.
    char code[5];
    for (unsigned char c : bytes)
        result += visible_byte(c, code);
    return result + "\"";
}

std::string visible_start(const std::string &bytes, std::size_t limit)
{
    if (bytes.size() <= limit)
        return visible(bytes);
    return visible(bytes.substr(0, limit)) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

} // namespace driver
