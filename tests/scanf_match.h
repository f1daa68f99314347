// Compares our readers with the C library's own conversion on the same bytes.
#pragma once

#include <string>

// Reads input once with scanf's "%lf" (or "%d") and once with read_real (or read_integer),
// each from a stream of its own. Returns "" when both succeed or fail alike, store the same
// value bits, consume the same number of bytes and leave the same next byte; else what
// differed. An int beyond the int range is compared only in its parity.
std::string real_differs_from_scanf(const std::string &input);
std::string integer_differs_from_scanf(const std::string &input);
