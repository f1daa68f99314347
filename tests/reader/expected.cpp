#include "expected.h"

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

// Written otherwise than the reader's test, range by range, so that a slip in either shows.
bool is_nan_char(char c)
{
    return (c >= '0' && c <= '9') || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where glibc 2.36's "%lf" and C's scanf part; the one place that says so. C (C11 7.21.6.2)
// reads the longest run of characters that is a number as strtod spells it, or the start of
// one, and the read fails where that run is not a whole number. glibc 2.36 instead succeeds
// on a run that ends in an exponent mark and maybe its sign ("1e", "100e" of "100ergs",
// "0x1p-") or that is "0x." alone, consuming the same characters as C, and it stops before the
// "(" of "nan(...)", which C reads through its ")". Given glibc's outcome of a "%lf" read of
// input, this returns C's; everything else is glibc's. A glibc that already reads as C does
// passes through unchanged. "%d" has no such run: a lone sign fails in both.
Outcome as_c_reads(const std::string &input, Outcome glibc)
{
    if (!glibc.stored)
        return glibc;
    const std::size_t end = static_cast<std::size_t>(glibc.consumed);
    std::size_t start = input.find_first_not_of(" \t\n\v\f\r");
    if (start < end && (input[start] == '+' || input[start] == '-'))
        start++;
    std::string item;
    for (std::size_t i = start; i < end; i++)
        item += static_cast<char>(input[i] | 0x20); // every letter that a number spells, in lower case
    const bool hex = item.compare(0, 2, "0x") == 0;
    const bool mantissa = !item.empty() && (item[0] == '.' || (item[0] >= '0' && item[0] <= '9'));
    std::string stem = item;
    if (stem.back() == '+' || stem.back() == '-')
        stem.pop_back(); // an exponent's sign: the number's own was left out of item
    if ((mantissa && stem.back() == (hex ? 'p' : 'e')) || item == "0x.") {
        Outcome failed = glibc;
        failed.stored = false;
        failed.bits = 0;
        return failed;
    }
    if (item == "nan" && glibc.next == '(') {
        std::size_t at = end + 1;
        while (at < input.size() && is_nan_char(input[at]))
            at++;
        Outcome o = glibc;
        o.stored = at < input.size() && input[at] == ')';
        o.consumed = static_cast<long>(at < input.size() ? at + 1 : at); // the ")", or what cannot continue
        o.next = static_cast<std::size_t>(o.consumed) < input.size()
                     ? static_cast<unsigned char>(input[static_cast<std::size_t>(o.consumed)])
                     : EOF;
        if (!o.stored)
            o.bits = 0;
        return o;
    }
    return glibc;
}

// "%d" by the same rule: its only run that begins a number and is none is a lone sign, which
// glibc fails as C does. Checked, not trusted: a success must end in a digit, and a failure
// must have consumed no more than white space and a sign.
void check_integer_rule(const std::string &input, const Outcome &glibc)
{
    const std::size_t end = static_cast<std::size_t>(glibc.consumed);
    std::size_t start = input.find_first_not_of(" \t\n\v\f\r");
    if (start > end)
        start = end;
    const std::string item = input.substr(start, end - start);
    const bool whole = !item.empty() && item.back() >= '0' && item.back() <= '9';
    const bool lone_sign = item.empty() || item == "+" || item == "-";
    if (glibc.stored ? !whole : !lone_sign) {
        std::fprintf(stderr, "glibc's %%d reads %s otherwise than C: as_c_reads must say so\n",
                     driver::visible(input).c_str());
        std::abort();
    }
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
    // MPFR's exponent arithmetic wraps around for a long mantissa with a huge exponent. Past
    // 10^9 either way, the value of an answer of less than 10^9 digits is 0 or infinite anyway.
    std::size_t at = text.find_first_of(hex ? "pP" : "eE");
    if (at != std::string::npos) {
        std::size_t digits = text.find_first_not_of("+-", at + 1);
        std::size_t significant = text.find_first_not_of('0', digits);
        if (significant != std::string::npos && text.size() - significant > 9)
            text.replace(significant, std::string::npos, "1000000000");
    }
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
    if (conversion == Conversion::real)
        o = as_c_reads(input, o);
    else
        check_integer_rule(input, o);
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
