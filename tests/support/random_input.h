// Seeded random inputs for the property tests, and what the programs must make of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace random_input {

using Rng = std::mt19937_64;

// The seeds one shard of a property test runs: PROPERTY_SEED (default 1) onward, count_name
// (default default_count) of them in all, split among the shards.
std::vector<std::uint64_t> seeds(int shard, int shards, int default_count, const char *count_name = "PROPERTY_COUNT");

// Adds a failure for the input made from seed, saying how to run it alone. True once five
// inputs have failed: the test stops there.
bool enough_failures(std::uint64_t seed, const std::string &message, int &failures);

int below(Rng &rng, int n); // 0 to n - 1
bool chance(Rng &rng, int percent);
char pick(Rng &rng, const std::string &from);
// count characters picked from from, decimal digits unless told otherwise.
std::string digits(Rng &rng, int count, const char *from = "0123456789");

// A run of white space of every kind, now and then a very long one.
std::string white_space(Rng &rng);

// Characters that end a "%d" or "%lf" read and can begin neither a number nor white space,
// whatever came before them: zero bytes, bytes above 127, punctuation, letters that no
// spelling of a number uses.
std::string junk(Rng &rng);

// Answers for `reads` "%lf" reads: numbers in every spelling the C library reads (signs,
// exponents, limits of the double range, inf and nan, nan(...), hexadecimal), starts of a
// number that fail ("1e", "0x.", "nan(1" not closed, "100ergs"), junk, white space, and now
// and then the input cut at any byte. values[i] is what read i stores, 0.0 for a read
// that fails or meets end of input; nullopt where that is not known, because the cut fell
// inside a number and left a prefix whose reading is the C library's affair.
struct RealAnswers {
    std::string text;
    std::vector<std::optional<double>> values;
};
RealAnswers real_answers(Rng &rng, int reads);

// "values read: 1, 4, ?, 0" for a failure message.
std::string describe(const RealAnswers &answers);

// Whether text is how "%f" prints value. The sign of a not-a-number that arithmetic makes
// is the hardware's affair (it may follow either operand), so either sign passes for one.
bool printed_as(const std::string &text, double value);

// Reads text as pieces[0], a number printed by "%f", pieces[1], a number, ..., the last
// piece, and returns the numbers; nullopt if text has another shape. A number is
// -?digits.dddddd, inf, -inf, nan or -nan.
std::optional<std::vector<std::string>> split_fixed(const std::string &text, const std::vector<std::string> &pieces);

} // namespace random_input
