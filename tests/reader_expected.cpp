#include "reader_expected.h"

#include "visible.h"

#include <mpfr.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using reader_outcome::Conversion;
using reader_outcome::Outcome;

namespace {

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

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Where "%d" overflows, glibc keeps the low 32 bits of a long until the long saturates; ours
// keeps the parity of the number typed, at the end of the int range that it lies beyond.
int expected_integer(const std::string &consumed, int theirs)
{
    errno = 0;
    long long typed = std::strtoll(consumed.c_str(), nullptr, 10);
    if (errno == 0 && typed >= std::numeric_limits<int>::min() && typed <= std::numeric_limits<int>::max())
        return theirs;
    std::size_t last = consumed.find_last_of("0123456789");
    bool odd = (consumed[last] - '0') % 2 == 1;
    bool negative = consumed.find('-') != std::string::npos;
    long long limit = negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    bool limit_odd = limit % 2 != 0;
    return static_cast<int>(odd == limit_odd ? limit : negative ? limit + 1 : limit - 1);
}

} // namespace

double correctly_rounded(std::string text)
{
    text.erase(0, text.find_first_not_of(" \t\n\v\f\r"));
    bool negative = text[0] == '-';
    std::size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
    char first = static_cast<char>(text[start] | 0x20);
    if (first == 'i' || first == 'n') {
        double special = first == 'i' ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
        return negative ? -special : special;
    }
    bool hex = text.size() > start + 1 && text[start] == '0' && (text[start + 1] | 0x20) == 'x';
    char exponent = hex ? 'p' : 'e';
    if (!text.empty() && (text.back() == '+' || text.back() == '-'))
        text.pop_back();
    if (!text.empty() && (text.back() | 0x20) == exponent)
        text.pop_back();
    // MPFR's exponent arithmetic wraps around for a long mantissa with a huge exponent. Past
    // 10^9 either way, the value of an answer of less than 10^9 digits is 0 or infinite anyway.
    std::size_t at = text.find_first_of(hex ? "pP" : "eE");
    if (at != std::string::npos) {
        std::size_t digits = text.find_first_not_of("+-", at + 1);
        std::size_t significant = text.find_first_not_of('0', digits);
        if (significant != std::string::npos && text.size() - significant > 9)
            text.replace(significant, std::string::npos, "1000000000");
    }
    // A hexadecimal prefix with only a point ("0x.") reads as its 0.
    if (hex && text.find_first_of("0123456789abcdefABCDEF", start + 2) >= text.find_first_of("pP"))
        return negative ? -0.0 : 0.0;

    // IEEE 754 double: 53 bits, and MPFR's exponents (of a mantissa in [1/2, 1)) from that of
    // the least subnormal, 2^-1074, to that of the largest double.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_init2(x, 53);
    char *end = nullptr;
    int rounding = mpfr_strtofr(x, text.c_str(), &end, hex ? 16 : 10, MPFR_RNDN);
    if (*end != '\0') {
        std::fprintf(stderr, "MPFR did not read all of %s\n", driver::visible(text).c_str());
        std::abort();
    }
    mpfr_subnormalize(x, rounding, MPFR_RNDN);
    double value = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    return value;
}

Outcome expected_outcome(Conversion conversion, const std::string &input)
{
    Outcome o = outcome_of(input, [&](std::FILE *in, std::uint64_t &bits) {
        if (conversion == Conversion::real) {
            double value = 0;
            return std::fscanf(in, "%lf", &value) == 1;
        }
        int value = 0;
        bool stored = std::fscanf(in, "%d", &value) == 1;
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        return stored;
    });
    if (!o.stored) {
        o.bits = 0;
        return o;
    }
    std::string consumed = input.substr(0, static_cast<std::size_t>(o.consumed));
    if (conversion == Conversion::real)
        o.bits = bits_of(correctly_rounded(consumed));
    else
        o.bits = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(expected_integer(consumed, static_cast<int>(static_cast<std::int64_t>(o.bits)))));
    return o;
}

std::string differs_from_expected(Conversion conversion, const std::string &input)
{
    Outcome expected = expected_outcome(conversion, input);
    Outcome ours = outcome_of(input, [&](std::FILE *in, std::uint64_t &bits) {
        return reader_outcome::read_by_ours(conversion, in, bits);
    });
    if (reader_outcome::same(conversion, expected, ours))
        return "";
    return "input " + driver::visible_start(input) + "\n  " + reader_outcome::describe("expected", expected).text +
           "\n  " + reader_outcome::describe("reader  ", ours).text;
}
