#include "reader.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

// The value of an answer comes from std::from_chars, which is correctly rounded where its library
// converts by itself: libstdc++ from 12 on (fast_float for decimals, its own hexadecimal parser)
// and Microsoft's STL. Some C runtimes' strtod are not (MinGW-w64's, and glibc's for some
// hexadecimal subnormals), and an older libstdc++ hands from_chars to strtod.
#if defined(__GLIBCXX__)
#if _GLIBCXX_RELEASE < 12 || !defined(__cpp_lib_to_chars)
#error "read_real needs the correctly rounded std::from_chars of libstdc++ 12 or later"
#endif
#elif !defined(_MSVC_STL_VERSION)
#error "read_real needs a std::from_chars known to be correctly rounded: libstdc++ 12 or later, or Microsoft's STL"
#endif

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

// Only for letters: EOF and every other character compare unequal.
bool is_letter(int c, char lower)
{
    return c != EOF && (c | 0x20) == lower;
}

int skip_space(std::FILE *in)
{
    int c;
    do {
        c = next_char(in);
    } while (c != EOF && is_space(c));
    return c;
}

// Consumes the rest of a word such as "nan" or "inity", in any case. On the first character
// that does not match, that character is consumed as well, as scanf consumes it.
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
        if (c != EOF)
            std::ungetc(c, in);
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
    if (c != EOF)
        std::ungetc(c, in);

    if (magnitude > limit)
        magnitude = limit % 2 == last_digit % 2 ? limit : limit - 1;
    *number = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

// Digits kept of a mantissa. Past these only whether a non-zero digit followed can change the
// rounding: a double lies within 767 significant decimal digits (15 hexadecimal ones) of every
// point where rounding changes, so a dropped tail is stood for by one non-zero digit.
constexpr int kept_decimal = 800;
constexpr int kept_hex = 32;
// Exponents saturate far beyond any input that could be read (a count of digits would need
// centuries of input to pass them), and the exponent written for from_chars is clamped far beyond
// where every value is 0 or infinite.
constexpr std::int64_t saturation = 100000000000000000LL;
constexpr std::int64_t written_limit = 100000;

// a is within the saturation, b a count of digits times 4 or an exponent within it.
std::int64_t saturating_add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = a + b;
    return sum > saturation ? saturation : sum < -saturation ? -saturation : sum;
}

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

bool read_real_unlocked(std::FILE *in, double *number)
{
    // The answer rewritten for from_chars as [-]0.DIGITSe[-]N or, hexadecimal, [-]0.DIGITSp[-]N,
    // its digits those of the mantissa from its first non-zero one.
    char text[kept_decimal + 32];
    int length = 0;

    int c = skip_space(in);
    if (c == EOF)
        return false;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        if (negative)
            text[length++] = '-';
        c = next_char(in);
        if (c == EOF)
            return false;
    }

    if (is_letter(c, 'n')) {
        if (!rest_of_word(in, "an"))
            return false;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        *number = negative ? -nan : nan;
        return true;
    }
    if (is_letter(c, 'i')) {
        if (!rest_of_word(in, "nf"))
            return false;
        c = next_char(in);
        if (is_letter(c, 'i')) {
            if (!rest_of_word(in, "nity"))
                return false;
        } else if (c != EOF) {
            std::ungetc(c, in);
        }
        const double inf = std::numeric_limits<double>::infinity();
        *number = negative ? -inf : inf;
        return true;
    }

    bool hex = false;
    bool got_digit = false;
    if (c == '0') {
        c = next_char(in);
        if (is_letter(c, 'x')) {
            hex = true; // "0x" is no digit yet: the mantissa must follow
            c = next_char(in);
        } else {
            got_digit = true;
        }
    }
    const int kept_limit = hex ? kept_hex : kept_decimal;
    const int digit_weight = hex ? 4 : 1; // a digit's worth in units of the exponent
    const char exponent_char = hex ? 'p' : 'e';

    text[length++] = '0';
    text[length++] = '.';
    int kept = 0;
    bool dropped_non_zero = false;
    bool got_dot = false;
    // The mantissa is 0.DIGITS times the base to the power of position.
    std::int64_t position = 0;

    for (;;) {
        if (is_digit(c) || (hex && is_hex_digit(c))) {
            got_digit = true;
            if (kept == 0 && c == '0') {
                // Zeros before the first significant digit: an answer may hold millions.
                std::int64_t zeros = 0;
                do {
                    zeros++;
                    c = next_char(in);
                } while (c == '0');
                if (got_dot)
                    position = saturating_add(position, -zeros * digit_weight);
                continue;
            }
            if (kept == kept_limit) {
                // Past the digits kept, only whether one is not zero still counts.
                std::int64_t skipped = hex ? skip_digits<is_hex_digit>(in, c, dropped_non_zero)
                                           : skip_digits<is_digit>(in, c, dropped_non_zero);
                if (!got_dot)
                    position = saturating_add(position, skipped * digit_weight);
                continue;
            }
            text[length + kept++] = static_cast<char>(c);
            if (!got_dot)
                position = saturating_add(position, digit_weight);
        } else if (c == '.' && !got_dot) {
            got_dot = true;
        } else if (got_digit && is_letter(c, exponent_char)) {
            break;
        } else {
            if (c != EOF)
                std::ungetc(c, in);
            c = EOF; // no exponent
            break;
        }
        c = next_char(in);
    }
    length += kept;

    // The exponent counts only with a digit; a sign stands only right behind its letter.
    if (c != EOF) {
        c = next_char(in);
        bool negative_exponent = false;
        if (c == '+' || c == '-') {
            negative_exponent = c == '-';
            c = next_char(in);
        }
        std::int64_t exponent = 0;
        for (; is_digit(c); c = next_char(in))
            if (exponent < saturation)
                exponent = exponent * 10 + (c - '0');
        if (exponent > saturation)
            exponent = saturation;
        if (c != EOF)
            std::ungetc(c, in);
        position = saturating_add(position, negative_exponent ? -exponent : exponent);
    }

    if (!got_digit && !(hex && got_dot))
        return false; // a lone sign, ".", or "0x": nothing to convert
    if (kept == 0) {
        // Zero, with its sign: a hexadecimal prefix with only a point ("0x.") reads as its 0.
        *number = negative ? -0.0 : 0.0;
        return true;
    }
    if (dropped_non_zero)
        text[length++] = '1';
    if (position > written_limit)
        position = written_limit;
    if (position < -written_limit)
        position = -written_limit;
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%c%lld",
                            exponent_char, static_cast<long long>(position));
    double value = 0.0;
    if (std::from_chars(text, text + length, value, hex ? std::chars_format::hex : std::chars_format::general).ec ==
        std::errc::result_out_of_range) {
        // from_chars stores nothing then. 0.DIGITS has a non-zero first digit, so the value is
        // beyond the range when its power is positive, and below the least subnormal otherwise.
        value = position > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            value = -value;
    }
    *number = value;
    return true;
}

} // namespace

bool read_integer(std::FILE *in, int *number)
{
    lock_stream(in);
    bool read = read_integer_unlocked(in, number);
    unlock_stream(in);
    return read;
}

bool read_real(std::FILE *in, double *number)
{
    lock_stream(in);
    bool read = read_real_unlocked(in, number);
    unlock_stream(in);
    return read;
}
