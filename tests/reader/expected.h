// What our readers must make of an answer, worked out on the Linux host: the grammar and the
// consumption of C's scanf, which are glibc's but where as_c_reads (expected.cpp) says
// otherwise, and for a real value the correctly rounded double (MPFR).
#pragma once

#include "outcome.h"

#include <string>

// Success, characters consumed and next byte as glibc's fscanf "%lf" or "%d" gives them on the
// same bytes, made C's where glibc 2.36 differs from C. A real value is the double nearest to
// the characters consumed, ties to even, worked out by MPFR: glibc rounds some hexadecimal
// subnormals wrong. An int is glibc's within the int range; beyond it, the nearest int of the
// parity typed.
reader_outcome::Outcome expected_outcome(reader_outcome::Conversion conversion, const std::string &input);

// The double nearest to a number as "%lf" consumed it, ties to even (MPFR): white space, a sign,
// then inf, nan, nan(...), or a decimal or hexadecimal mantissa with an optional exponent.
double correctly_rounded(std::string text);

// Reads input with our reader from a memory stream in this process and returns "" when the
// outcome is the expected one, else both outcomes.
std::string differs_from_expected(reader_outcome::Conversion conversion, const std::string &input);
