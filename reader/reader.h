// Reads an answer from a C stream as C's scanf "%d" and "%lf" read it: the same white space
// skipped, the same characters consumed, the same character left for the next read. Unlike
// scanf, neither keeps the whole answer, so no answer, however long, can grow the memory used.
// Once the stream's end-of-file or error indicator is set, both fail at once and read nothing,
// whatever the C runtime would do.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstdio>

// The programs that read real values compute with them as double, rounding every operation
// to double: a wider evaluation keeps results finite that double makes infinite.
#if FLT_EVAL_METHOD != 0 && FLT_EVAL_METHOD != 1
#error "double expressions are evaluated wider than double here: on 32-bit x86 build with -msse2 -mfpmath=sse"
#endif

// Returns false, storing nothing, where the conversion fails (no number where one must start,
// or the end of the input). A value beyond the int range is stored as the nearest int of the
// same parity; within it, the value is what "%d" gives.
bool read_integer(std::FILE *in, int *number);

// Returns false, storing nothing, where the conversion fails. The value is the double nearest
// to the characters consumed, ties to even, on every platform.
bool read_real(std::FILE *in, double *number);

// The two halves of read_real's value, rounded in rounding.cpp, on their own for the tests:
// the double nearest to [-]0.DIGITS times 10^exponent (decimal) or 2^exponent (hexadecimal
// digits), where digits holds count digits, the first not '0' and at most kept_decimal or
// kept_hex of them, and sticky says whether non-zero digits followed the ones given.
namespace reader {
// Digits kept of a mantissa. Past these only whether a non-zero digit followed can change the
// rounding: a double lies within 767 significant decimal digits (15 hexadecimal ones) of every
// point where rounding changes, so a dropped tail is stood for by one non-zero digit.
constexpr int kept_decimal = 800;
constexpr int kept_hex = 32;

// For the tests, the bounds below of 10^power (power from -378, the table's first entry, to
// 308) that decimal_value works with, each m times 2^q, m's top bit set: the first, in 64
// bits, which the bound above is taken power_spread units above; then one in 128 bits, m's
// high word first, less than wide_power_slack units below 10^power, and the table's entry
// itself where power is a multiple of 27.
constexpr std::uint64_t power_spread = 3;
constexpr int wide_power_slack = 3;
struct PowerBounds {
    std::uint64_t first_m;
    int first_q;
    std::uint64_t wide_m[2];
    int wide_q;
};
PowerBounds power_of_ten_bounds(int power);

double decimal_value(bool negative, const char *digits, int count, bool sticky, std::int64_t exponent);
double hex_value(bool negative, const char *digits, int count, bool sticky, std::int64_t exponent);
} // namespace reader
