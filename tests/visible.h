// Bytes as a failure message shows them.
#pragma once

#include <string>

namespace driver {

// The bytes with every control character, backslash, quote and byte above 126 escaped, in
// quotes, so that a missing space or newline shows.
std::string visible(const std::string &bytes);

} // namespace driver
