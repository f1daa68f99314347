// What one read of an answer gave, and the records in which the host hands answers with their
// expected outcomes to reader_check, which runs on the target.
#pragma once

#include "reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace reader_outcome {

enum class Conversion : char { real = 'R', integer = 'I' };

struct Outcome {
    bool stored = false;
    std::uint64_t bits = 0; // of the double, or of the int widened to 64 bits
    long consumed = 0;
    int next = EOF;
};

// Reads one answer with our reader for the conversion; bits are 0 where the read fails.
inline bool read_by_ours(Conversion conversion, std::FILE *in, std::uint64_t &bits)
{
    bits = 0;
    if (conversion == Conversion::real) {
        double value = 0;
        bool stored = read_real(in, &value);
        if (stored)
            std::memcpy(&bits, &value, sizeof bits);
        return stored;
    }
    int value = 0;
    bool stored = read_integer(in, &value);
    if (stored)
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    return stored;
}

// A not-a-number is compared by its sign alone: the bits of a quiet NaN are the processor's
// (MIPS sets its quiet bit the other way round).
inline bool same(Conversion conversion, const Outcome &a, const Outcome &b)
{
    const std::uint64_t exponent = 0x7ff0000000000000ULL;
    auto is_nan = [&](std::uint64_t bits) { return (bits & exponent) == exponent && (bits & ~(exponent | 1ULL << 63)) != 0; };
    bool same_value = a.bits == b.bits ||
                      (conversion == Conversion::real && is_nan(a.bits) && is_nan(b.bits) && a.bits >> 63 == b.bits >> 63);
    return a.stored == b.stored && (!a.stored || same_value) && a.consumed == b.consumed && a.next == b.next;
}

// How a failure message shows an outcome; in a buffer, for reader_check, which takes nothing
// from the C++ library.
struct Description {
    char text[160];
};

inline Description describe(const char *who, const Outcome &o)
{
    Description d;
    std::snprintf(d.text, sizeof d.text, "%s: %s, bits %016llx, consumed %ld, next byte %d", who,
                  o.stored ? "stored" : "failed", static_cast<unsigned long long>(o.bits), o.consumed, o.next);
    return d;
}

// One record: "R 5 1 4014000000000000 3 32\n" and then the 5 bytes of the answer.
inline std::string record(Conversion conversion, const std::string &input, const Outcome &expected)
{
    char head[96];
    std::snprintf(head, sizeof head, "%c %zu %d %016llx %ld %d\n", static_cast<char>(conversion), input.size(),
                  expected.stored ? 1 : 0, static_cast<unsigned long long>(expected.bits), expected.consumed,
                  expected.next);
    return head + input;
}

} // namespace reader_outcome
