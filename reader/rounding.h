// The two halves of read_real's value, rounded in rounding.cpp, between the scan (reader.cpp)
// and the rounding, and on their own for the tests and the benchmark; the programs include
// reader.h alone. The double nearest to [-]0.DIGITS times 10^exponent (decimal) or
// 2^exponent (hexadecimal digits), where digits holds count digits, the first not '0' and at
// most kept_decimal or kept_hex of them, and sticky says whether non-zero digits followed the
// ones given.
#pragma once

#include "reader.h"

#include <cstdint>

namespace reader {
// Digits kept of a mantissa. Past these only whether a non-zero digit followed can change the
// rounding: a double lies within 767 significant decimal digits (15 hexadecimal ones) of every
// point where rounding changes, so a dropped tail is stood for by one non-zero digit.
constexpr int kept_decimal = 800;
constexpr int kept_hex = 32;

double decimal_value(bool negative, const char *digits, int count, bool sticky, std::int64_t exponent);
double hex_value(bool negative, const char *digits, int count, bool sticky, std::int64_t exponent);

// For the tests, the bounds below of 10^power (power from -378, the table's first entry, to
// 308) that decimal_value works with, each m times 2^q, m's top bit set: the first, in 64
// bits, which the bound above is taken power_bounds_gap units above; then one in 128 bits,
// m's high word first, less than wide_power_deficit units below 10^power, and the table's
// entry itself where power is a multiple of 27.
constexpr std::uint64_t power_bounds_gap = 3;
constexpr int wide_power_deficit = 3;
struct PowerBounds {
    std::uint64_t first_m;
    int first_q;
    std::uint64_t wide_m[2];
    int wide_q;
};
PowerBounds power_of_ten_bounds(int power);
} // namespace reader
