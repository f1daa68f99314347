#include "scanf_match.h"

#include "reader.h"
#include "visible.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

struct Outcome {
    bool stored = false;
    std::uint64_t bits = 0;
    long consumed = 0;
    int next = EOF;
};

// The bytes as a stream. fmemopen keeps zero bytes and reports the position after ungetc.
template <typename Read>
Outcome outcome_of(const std::string &input, Read read)
{
    std::string copy = input; // fmemopen wants a writable buffer, even an empty one
    std::FILE *in = fmemopen(&copy[0], copy.size(), "r");
    Outcome o;
    if (in == nullptr) {
        o.consumed = -1;
        return o;
    }
    o.stored = read(in, o.bits);
    o.consumed = std::ftell(in);
    o.next = std::fgetc(in);
    std::fclose(in);
    return o;
}

// Long inputs are cut short: the start shows what was generated.
std::string shown(const std::string &bytes)
{
    const std::size_t shown_bytes = 200;
    if (bytes.size() <= shown_bytes)
        return driver::visible(bytes);
    return driver::visible(bytes.substr(0, shown_bytes)) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

std::string describe(const char *who, const Outcome &o)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s, bits %016llx, consumed %ld, next byte %d", who,
                  o.stored ? "stored" : "failed", static_cast<unsigned long long>(o.bits), o.consumed, o.next);
    return text;
}

std::string compare(const std::string &input, const Outcome &theirs, const Outcome &ours, bool same_value)
{
    if (theirs.stored == ours.stored && (!theirs.stored || same_value) && theirs.consumed == ours.consumed &&
        theirs.next == ours.next)
        return "";
    return "input " + shown(input) + "\n  " + describe("scanf ", theirs) + "\n  " + describe("reader", ours);
}

} // namespace

std::string real_differs_from_scanf(const std::string &input)
{
    auto bits_of = [](double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    };
    Outcome theirs = outcome_of(input, [&](std::FILE *in, std::uint64_t &bits) {
        double value = 0;
        bool stored = std::fscanf(in, "%lf", &value) == 1;
        bits = stored ? bits_of(value) : 0;
        return stored;
    });
    Outcome ours = outcome_of(input, [&](std::FILE *in, std::uint64_t &bits) {
        double value = 0;
        bool stored = read_real(in, &value);
        bits = stored ? bits_of(value) : 0;
        return stored;
    });
    return compare(input, theirs, ours, theirs.bits == ours.bits);
}

std::string integer_differs_from_scanf(const std::string &input)
{
    auto read_with = [&](auto conversion) {
        return outcome_of(input, [&](std::FILE *in, std::uint64_t &bits) {
            int value = 0;
            bool stored = conversion(in, &value);
            bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
            return stored;
        });
    };
    Outcome theirs = read_with([](std::FILE *in, int *value) { return std::fscanf(in, "%d", value) == 1; });
    Outcome ours = read_with([](std::FILE *in, int *value) { return read_integer(in, value); });
    // Where "%d" overflows, the C library keeps the low 32 bits of a long, which keep the
    // parity, until the long itself saturates; ours keeps the parity as typed. Inside the int
    // range the two are equal; beyond the long range the C library's value is not compared.
    bool same_value = theirs.bits == ours.bits;
    if (!same_value) {
        errno = 0;
        long long typed = std::strtoll(input.c_str(), nullptr, 10);
        bool in_int_range = typed >= -2147483648LL && typed <= 2147483647LL;
        same_value = !in_int_range && (errno == ERANGE || (theirs.bits & 1) == (ours.bits & 1));
    }
    return compare(input, theirs, ours, same_value);
}
