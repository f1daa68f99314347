// Bytes as a failure message shows them.
#pragma once

#include <cstddef>
#include <string>

namespace driver {

// The bytes with every control character, backslash, quote and byte above 126 escaped, in
// quotes, so that a missing space or newline shows.
std::string visible(const std::string &bytes);
// The same for the first limit bytes at most, with the length of the whole where it is cut.
std::string visible_start(const std::string &bytes, std::size_t limit = 200);

} // namespace driver
