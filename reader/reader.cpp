#include "rounding.h"

#include <cstdint>
#include <cstdio>
#include <limits>

// One character at a time without taking the stream's lock for each: the lock is taken once
// for the whole answer.
#if defined(_WIN32)
#define lock_stream(in) _lock_file(in)
#define unlock_stream(in) _unlock_file(in)
#define next_char(in) _getc_nolock(in)
#elif defined(__unix__) || defined(__APPLE__)
#define lock_stream(in) flockfile(in)
#define unlock_stream(in) funlockfile(in)
#define next_char(in) getc_unlocked(in)
#else
#define lock_stream(in) ((void)0)
#define unlock_stream(in) ((void)0)
#define next_char(in) std::getc(in)
#endif

namespace {

// The C locale's classes, whatever the locale: the programs never change it.
bool is_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

bool is_hex_digit(int c)
{
    return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// Whether c is the letter lower, written in lower case, in either case; EOF and every other
// character are not. lower must be a letter: | 0x20 folds the case of letters alone.
bool is_letter(int c, char lower)
{
    return c != EOF && (c | 0x20) == lower;
}

void put_back(std::FILE *in, int c)
{
    if (c != EOF)
        std::ungetc(c, in);
}

int skip_space(std::FILE *in)
{
    int c;
    do {
        c = next_char(in);
    } while (c != EOF && is_space(c));
    return c;
}

// Consumes the letters of rest, in any case: what follows a word's first letters ("an" of
// "nan", "nf" of "inf", "nity" of "infinity"). On the first character that does not match,
// that character is consumed as well, as scanf consumes it.
bool rest_of_word(std::FILE *in, const char *rest)
{
    for (; *rest != '\0'; rest++)
        if (!is_letter(next_char(in), *rest))
            return false;
    return true;
}

bool read_integer_unlocked(std::FILE *in, int *number)
{
    int c = skip_space(in);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_char(in);
    }
    if (!is_digit(c)) {
        put_back(in, c);
        return false;
    }

    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    int last_digit = 0;
    for (; is_digit(c); c = next_char(in)) {
        last_digit = c - '0';
        if (magnitude <= limit) // past the limit only the last digit matters
            magnitude = magnitude * 10 + last_digit;
    }
    put_back(in, c);

    if (magnitude > limit)
        magnitude = limit % 2 == last_digit % 2 ? limit : limit - 1;
    *number = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

using reader::kept_decimal;
using reader::kept_hex;

// Exponents saturate far beyond any input that could be read (a count of digits would need
// centuries of input to pass them) and far beyond where every value is 0 or infinite.
constexpr std::int64_t saturation = 100000000000000000LL;

// a is within the saturation, b a count of digits times 4 or an exponent within it.
std::int64_t saturating_add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = a + b;
    return sum > saturation ? saturation : sum < -saturation ? -saturation : sum;
}

// A number as scanned: [-]0.DIGITS times the base (10, or 2 for hexadecimal digits) to the
// power of exponent, its digits those of the mantissa from its first non-zero one.
struct Scanned {
    bool negative = false;
    bool hex = false;
    char digits[kept_decimal];
    int count = 0;
    bool sticky = false; // a non-zero digit past the ones kept
    std::int64_t exponent = 0;
};

// Consumes a run of mantissa digits, from c on, that are not kept: returns how many, and
// notes whether one was not zero. A copy for each kind of digit keeps the loop tight.
template <bool (*is_mantissa_digit)(int)>
std::int64_t skip_digits(std::FILE *in, int &c, bool &non_zero)
{
    std::int64_t skipped = 0;
    do {
        non_zero |= c != '0';
        skipped++;
        c = next_char(in);
    } while (is_mantissa_digit(c));
    return skipped;
}

// Consumes a run of mantissa digits from c on, before the point or after it (fraction), and
// keeps them in n. Returns whether there was one.
template <bool hex>
bool scan_digits(std::FILE *in, int &next, Scanned &n, bool fraction)
{
    int c = next; // a local, not a reference: it stays in a register in the loops
    constexpr auto is_mantissa_digit = hex ? is_hex_digit : is_digit;
    constexpr int kept_limit = hex ? kept_hex : kept_decimal;
    constexpr int weight = hex ? 4 : 1; // a digit's worth in units of the exponent
    bool any = false;
    while (is_mantissa_digit(c)) {
        any = true;
        if (n.count == 0 && c == '0') {
            // Zeros before the first significant digit: an answer may hold millions.
            std::int64_t zeros = 0;
            do {
                zeros++;
                c = next_char(in);
            } while (c == '0');
            if (fraction)
                n.exponent = saturating_add(n.exponent, -zeros * weight);
        } else if (n.count == kept_limit) {
            // Past the digits kept, only whether one is not zero still counts.
            std::int64_t skipped = skip_digits<is_mantissa_digit>(in, c, n.sticky);
            if (!fraction)
                n.exponent = saturating_add(n.exponent, skipped * weight);
        } else {
            // A run of digits kept, counted in a local: the stores into digits may alias n.
            int count = n.count;
            const int first = count;
            do {
                n.digits[count++] = static_cast<char>(c);
                c = next_char(in);
            } while (count < kept_limit && is_mantissa_digit(c));
            n.count = count;
            if (!fraction)
                n.exponent = saturating_add(n.exponent, (count - first) * weight);
        }
    }
    next = c;
    return any;
}

// The digits, with a point among them, from c on. Returns whether there was a digit, the
// leading "0" given as got_digit among them.
template <bool hex>
bool scan_mantissa(std::FILE *in, int &c, Scanned &n, bool got_digit)
{
    got_digit |= scan_digits<hex>(in, c, n, false);
    if (c == '.') {
        c = next_char(in);
        got_digit |= scan_digits<hex>(in, c, n, true);
    }
    return got_digit;
}

// The exponent's digits after its letter, which is consumed already; a sign stands only right
// behind its letter. Returns false where no digit follows: the number then fails to be read.
bool scan_exponent(std::FILE *in, std::int64_t &exponent)
{
    int c = next_char(in);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_char(in);
    }
    const bool any = is_digit(c);
    std::int64_t value = 0;
    for (; is_digit(c); c = next_char(in))
        if (value < saturation)
            value = value * 10 + (c - '0');
    put_back(in, c);
    if (value > saturation)
        value = saturation;
    exponent = negative ? -value : value;
    return any;
}

enum class Kind { failed, number, infinity, nan };

// What may stand between the parentheses of "nan(...)": letters, digits and '_'.
bool is_nan_char(int c)
{
    return is_digit(c) || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// After "nan", an optional "(...)", read whole. One that is not closed fails, and the
// character that cannot continue it is consumed, as a wrong letter of a word is.
Kind scan_nan_payload(std::FILE *in)
{
    int c = next_char(in);
    if (c != '(') {
        put_back(in, c);
        return Kind::nan;
    }
    do {
        c = next_char(in);
    } while (is_nan_char(c));
    return c == ')' ? Kind::nan : Kind::failed;
}

// "nan", "nan(...)", "inf" or "infinity" from c, its first letter, on.
Kind scan_word(std::FILE *in, int c)
{
    if (is_letter(c, 'n'))
        return rest_of_word(in, "an") ? scan_nan_payload(in) : Kind::failed;
    if (!rest_of_word(in, "nf"))
        return Kind::failed;
    c = next_char(in);
    if (is_letter(c, 'i'))
        return rest_of_word(in, "nity") ? Kind::infinity : Kind::failed;
    put_back(in, c);
    return Kind::infinity;
}

// The grammar of "%lf" and what it consumes: white space, a sign, then a word, or a decimal or
// "0x" hexadecimal mantissa with an optional exponent. As the C standard defines scanf, the
// characters read are the longest run that is a number or the start of one, and where that
// run is only a start ("1e", "0x.", "nan(1") the read fails with it consumed. A word that goes
// wrong consumes its wrong letter as well, as glibc's scanf does.
Kind scan_real(std::FILE *in, Scanned &n)
{
    int c = skip_space(in);
    if (c == EOF)
        return Kind::failed;
    if (c == '+' || c == '-') {
        n.negative = c == '-';
        c = next_char(in);
        if (c == EOF)
            return Kind::failed;
    }
    if (is_letter(c, 'n') || is_letter(c, 'i'))
        return scan_word(in, c);

    bool got_digit = false;
    if (c == '0') {
        c = next_char(in);
        n.hex = is_letter(c, 'x'); // "0x" is no digit yet: the mantissa must follow
        got_digit = !n.hex;
        if (n.hex)
            c = next_char(in);
    }
    got_digit = n.hex ? scan_mantissa<true>(in, c, n, got_digit) : scan_mantissa<false>(in, c, n, got_digit);
    // A lone sign, ".", "0x" or "0x." fails.
    if (!got_digit) {
        put_back(in, c);
        return Kind::failed;
    }
    if (is_letter(c, n.hex ? 'p' : 'e')) {
        std::int64_t exponent;
        if (!scan_exponent(in, exponent))
            return Kind::failed;
        n.exponent = saturating_add(n.exponent, exponent);
    } else {
        put_back(in, c);
    }
    return Kind::number;
}

bool read_real_unlocked(std::FILE *in, double *number)
{
    Scanned n;
    switch (scan_real(in, n)) {
    case Kind::failed:
        return false;
    case Kind::nan:
        *number = n.negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
        return true;
    case Kind::infinity:
        *number = n.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    case Kind::number:
        break;
    }
    *number = n.hex ? reader::hex_value(n.negative, n.digits, n.count, n.sticky, n.exponent)
                    : reader::decimal_value(n.negative, n.digits, n.count, n.sticky, n.exponent);
    return true;
}

} // namespace

// The end of the input is final: C says that a stream whose end-of-file indicator is set gives
// end of file, but a C runtime may read on at a console after Ctrl-Z. A read error (EIO from a
// terminal that has gone away) ends the input as well: no read is tried after it.
bool read_integer(std::FILE *in, int *number)
{
    if (std::feof(in) || std::ferror(in))
        return false;
    lock_stream(in);
    bool read = read_integer_unlocked(in, number);
    unlock_stream(in);
    return read;
}

bool read_real(std::FILE *in, double *number)
{
    if (std::feof(in) || std::ferror(in))
        return false;
    lock_stream(in);
    bool read = read_real_unlocked(in, number);
    unlock_stream(in);
    return read;
}
