// The values of the mantissas that the scan leaves: the double nearest to [-]0.DIGITS times
// 10^N or 2^N, ties to even, worked out by integer arithmetic alone, the same on every
// platform and whatever the C library: no library's conversion is trusted. Only the decimal
// fast path uses double arithmetic, one operation on exact operands, which rounds once since
// double is not evaluated wider (reader.h).
//
// rounded_bits rounds the top 64 bits of an exact value, with whether anything below them is
// not zero: round to nearest, ties to even, with subnormals, the rounding up into the least
// normal, overflow to infinity and underflow to a signed zero.
//
// hex_value: the first 16 digits give at least 61 significant bits; later ones only add to the
// sticky bit.
//
// decimal_value: as 0.DIGITS times 10^N the value lies in [10^(N-1), 10^N), so from N = 310 on
// it is infinite and below N = -323 it rounds to zero. Otherwise it is the digits as an integer
// D times 10^E, and the first of these steps that can decide gives the double, each rarer than
// the last:
// 1. Clinger's fast path (1990): where D < 2^53 and |E| <= 22, D and 10^|E| are exact doubles
//    and one multiplication or division rounds the exact value once. Where D has at most 19
//    digits and 10^E is 10^0 to 10^26, exact in 64 bits, their 128-bit product is the value,
//    rounded once too.
// 2. Bounds in 64 bits from the first 19 digits w: w times 10^P, and (w + 1) times 10^P where
//    digits or a tail follow. 10^P (P from -361 to 308) is 10^(27k) times 10^r, r from 0 to
//    26: one product of a bound of 10^(27k), from a table of 26 floors in 128 bits
//    (large_powers, written out by the Python lines above it and checked against MPFR by the
//    tests), and 10^r, exact in 64 bits as 5^r times 2^r. In 64 bits the bound below is the
//    entry's high word, and the bound above of 10^P is taken power_bounds_gap units above the
//    bound below. Rounding never goes down as the value goes up, so where both bounds round
//    alike that is the value's double. They lie within about 2^-7 of a unit in the last
//    place: all but values that close to a half-way point are settled here, for three 64-bit
//    products.
// 3. Bounds in 128 bits: the first 38 digits W times 10^P's bound in 128 bits (the entry times
//    10^r, less than wide_power_deficit units below 10^P), and wide_value_excess units above
//    that, which the value lies within; where 10^P is exact and W all of the value, that
//    product rounded up. They lie about 2^-68 of a unit apart: short decimals very close to a
//    half-way point, and long ones within 2^-7 of one, are settled here, for two to four
//    64-by-64-bit products. These are 128-bit integer products where the compiler has them
//    (64-bit targets) and four 32-bit products each elsewhere (or wherever
//    READER_PORTABLE_ARITHMETIC is defined, as a test build does): no target needs __int128.
// 4. The exact comparison, for a value on a half-way point or within about 2^-68 of a unit of
//    one: the bounds then round to neighbours, and the point h times 2^e between them decides.
//    A value of at most 19 digits times 10^-1 to 10^-26 that gets here is a tie, such as
//    4503599627370497.5. Any other value is compared with the point in big integers of
//    32-bit limbs on the stack (38 of them), multiplied by a power of five as one product with
//    a table's 5^(54j), j from 1 to 7 (448 bytes, worked out by the compiler), and at most two
//    of a word: an integer point (at most 309 digits) against the value's integer part, what
//    follows it deciding a tie; a fractional one, where the value has at most 80 digits D
//    times 10^-s, as D against h 5^s 2^(e + s), each side's power of two moved to it; and else
//    times 10^-N first where N < 0, h times 5^-N with -N at most 323, which leaves the
//    fraction below 1 with its first digits those of the value, whose decimal digits, nine at
//    a time from multiplying the fraction by 10^9, are compared with the value's digits until
//    they differ or either ends. No division anywhere. Every half-way point has at most 768
//    significant digits, so the point's digits end within the 800 kept and a tail past them
//    (the scan's sticky digit) only lies above it.
//
// Why this method: tables of 26 powers of ten (468 bytes, and 243 for the exact 10^r) and of
// 7 powers of five (448 bytes) in place of one for every power (10 KB); no division; the same
// results on every target. bench/run counts the instructions of the rounding against glibc's
// strtod on the same digits, for each class of its constructed hardest decimals, and shows
// the worst of each. Only decimals on or next to a half-way point reach step 4: ties written
// out, their neighbours in the last digit, and answers of hundreds of digits, where strtod
// too works in big integers.

#include "rounding.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

double signed_zero(bool negative)
{
    return negative ? -0.0 : 0.0;
}

double from_bits(bool negative, std::uint64_t bits)
{
    if (negative)
        bits |= 1ULL << 63;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Eight decimal digits' value at once: the characters as one 64-bit word, the first in its
// low byte, then pairs, fours and eights of digits each put together by one product, none
// carrying into the next lane (99, 9999 and 99999999 fit their bytes, halves and words).
std::uint32_t eight_digits(const char *digits)
{
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
    std::uint64_t v = 0;
    std::memcpy(&v, digits, sizeof v);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    v -= 0x3030303030303030ULL;
    v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ffULL;
    v = (v * 100 + (v >> 16)) & 0x0000ffff0000ffffULL;
    return static_cast<std::uint32_t>(v * 10000 + (v >> 32));
#else
    std::uint32_t value = 0;
    for (int i = 0; i < 8; i++)
        value = value * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    return value;
#endif
}

// The value of count digits, at most 19.
std::uint64_t digits_value(const char *digits, int count)
{
    std::uint64_t value = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8)
        value = value * 100000000 + eight_digits(digits + i);
    for (; i < count; i++)
        value = value * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    return value;
}

// The bits of the double nearest to m times 2^(top - 63), m's top bit set, sticky standing
// for a non-zero tail below m's last bit: round to nearest, ties to even, in integers alone.
std::uint64_t rounded_bits(std::uint64_t m, std::int64_t top, bool sticky)
{
    if (top > 1023)
        return 0x7ff0000000000000ULL; // beyond the range: the infinity
    // Bits of m dropped: 11 for a normal double, one more for each power below the least
    // normal, 2^-1022. Past 64 the value is below half the least subnormal.
    const std::int64_t shift = top >= -1022 ? 11 : 11 + (-1022 - top);
    if (shift > 64)
        return 0;
    std::uint64_t kept = shift == 64 ? 0 : m >> shift;
    const std::uint64_t dropped = shift == 64 ? m : m << (64 - shift); // moved to the top
    const std::uint64_t half = 1ULL << 63;
    if (dropped > half || (dropped == half && (sticky || (kept & 1) != 0)))
        kept++;
    // A subnormal's bits are its count of 2^-1074, so rounding up to 2^52 of them gives the
    // least normal's bits. A normal one's implicit bit, 2^52 in kept, adds one to the exponent
    // field, and rounding up to 2^53 carries once more: into the next power, or the infinity.
    return top >= -1022 ? (static_cast<std::uint64_t>(top + 1022) << 52) + kept : kept;
}

// m times 2^q, m's top bit set: a bound of a value, in 64 bits.
struct Approximation {
    std::uint64_t m;
    int q;
};

constexpr Approximation normalized(std::uint64_t value) // value is not zero
{
    Approximation a{value, 0};
#if defined(__GNUC__) && !defined(READER_PORTABLE_ARITHMETIC)
    const int zeros = __builtin_clzll(value);
    a.m <<= zeros;
    a.q -= zeros;
#else
    for (int bits = 32; bits != 0; bits >>= 1) // by halves, in six steps
        if ((a.m >> (64 - bits)) == 0) {
            a.m <<= bits;
            a.q -= bits;
        }
#endif
    return a;
}

// a times b in 128 bits: from four 32-bit products, as every target has them, or where the
// compiler has a 128-bit integer (64-bit targets), one product.
constexpr void multiply_wide(std::uint64_t a, std::uint64_t b, std::uint64_t &high, std::uint64_t &low)
{
#if defined(__SIZEOF_INT128__) && !defined(READER_PORTABLE_ARITHMETIC)
    __extension__ typedef unsigned __int128 uint128; // an extension, which -Wpedantic names
    const uint128 product = static_cast<uint128>(a) * b;
    high = static_cast<std::uint64_t>(product >> 64);
    low = static_cast<std::uint64_t>(product);
#else
    const std::uint64_t mask = 0xffffffffULL;
    const std::uint64_t p00 = (a & mask) * (b & mask);
    const std::uint64_t p01 = (a & mask) * (b >> 32);
    const std::uint64_t p10 = (a >> 32) * (b & mask);
    const std::uint64_t p11 = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    low = middle << 32 | (p00 & mask);
#endif
}

// a times b, its top 64 bits, rounded down or up: a bound below or above as a and b are.
constexpr Approximation multiply(Approximation a, Approximation b, bool up)
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    multiply_wide(a.m, b.m, high, low);
    Approximation r{high, a.q + b.q + 64};
    if ((high >> 63) == 0) { // the product is below 2^127: one bit more from low
        r.m = high << 1 | low >> 63;
        low <<= 1;
        r.q--;
    }
    if (up && low != 0 && ++r.m == 0) {
        r.m = 1ULL << 63;
        r.q++;
    }
    return r;
}

// The same in 128 bits, (high 2^64 + low) times 2^q, high's top bit set.
struct Wide {
    std::uint64_t high, low;
    int q;
};

// value (high 2^64 + low, not zero) with its top bit set.
constexpr Wide wide_normalized(Wide value)
{
    if (value.high == 0) {
        value.high = value.low;
        value.low = 0;
        value.q -= 64;
    }
    const Approximation top = normalized(value.high);
    const int zeros = -top.q;
    if (zeros != 0) {
        value.high = top.m | value.low >> (64 - zeros);
        value.low <<= zeros;
        value.q -= zeros;
    }
    return value;
}

// a times b, its top 128 bits, rounded down or up: a bound below or above as a and b are.
// Where b.low is 0 (a factor of 64 bits) two of the four products are left out.
constexpr Wide multiply(Wide a, Wide b, bool up)
{
    std::uint64_t w3 = 0, w2 = 0, w1 = 0, w0 = 0; // the product's four words, w3 on top
    multiply_wide(a.high, b.high, w3, w2);
    multiply_wide(a.low, b.high, w1, w0);
    w2 += w1;
    w3 += w2 < w1 ? 1 : 0;
    w1 = w0;
    w0 = 0;
    if (b.low != 0) {
        std::uint64_t high = 0, low = 0;
        multiply_wide(a.high, b.low, high, low);
        w1 += low;
        high += w1 < low ? 1 : 0; // high is below 2^64 - 1: no carry out of it
        w2 += high;
        w3 += w2 < high ? 1 : 0;
        multiply_wide(a.low, b.low, high, w0);
        w1 += high;
        if (w1 < high && ++w2 == 0)
            w3++;
    }
    Wide r{w3, w2, a.q + b.q + 128};
    bool rest = w1 != 0 || w0 != 0;
    if ((w3 >> 63) == 0) { // below 2^255: one bit more from below
        r.high = w3 << 1 | w2 >> 63;
        r.low = w2 << 1 | w1 >> 63;
        rest = (w1 << 1) != 0 || w0 != 0;
        r.q--;
    }
    if (up && rest && ++r.low == 0 && ++r.high == 0) {
        r.high = 1ULL << 63;
        r.q++;
    }
    return r;
}

// 10^power is 10^(step k) times 10^r, r from 0 to step - 1: a bound of the first from a table
// and the second exact, as 5^r fits in 64 bits, make one product. power runs from -361 to
// 308: 0.DIGITS times 10^N for N from -323 to 309, less up to 38 digits read as an integer.
constexpr int step = 27;
constexpr int first_k = -14; // -361 is -14 steps and 17
constexpr int last_k = 11;
constexpr int step_count = last_k - first_k + 1;

// 10^(step k) rounded down to 128 bits, high word first, times 2^q: the largest such number
// not above it, k from first_k to last_k. Only k = 0, 1 and 2 (5^54 is below 2^128) are exact.
// Written out by
//   python3 -c 'from fractions import Fraction as F
//   for k in range(-14, 12):
//       x = F(10) ** (27 * k); t = x.numerator.bit_length() - x.denominator.bit_length()
//       q = t - 127 - (x < F(2) ** t); f = int(x / F(2) ** q)
//       print(hex(f >> 64), hex(f % 2 ** 64), q)'
// and checked against MPFR by the tests (DecimalPowers.TableAndBoundsAgainstMpfr).
// Kept as mantissas and exponents apart, which leaves no padding.
constexpr std::uint64_t large_powers[step_count][2] = {
    {0x9ecffc31d586abc0, 0x9ac0936257d9c76c}, {0x8049a4ac0c5811ae, 0x205b896d777d6278},
    {0xcf42894a5dce35ea, 0x52064cac828675b9}, {0xa76c582338ed2621, 0xaf2af2b80af6f24e},
    {0x873e4f75e2224e68, 0x5a7744a6e804a291}, {0xda7f5bf590966848, 0xaf39a475506a899e},
    {0xb080392cc4349dec, 0xbd8d794d96aacfb3}, {0x8e938662882af53e, 0x547eb47b7282ee9c},
    {0xe65829b3046b0afa, 0x0cb4a5a3112a5112}, {0xba121a4650e4ddeb, 0x92f34d62616ce413},
    {0x964e858c91ba2655, 0x3a6a07f8d510f86f}, {0xf2d56790ab41c2a2, 0xfae27299423fb9c3},
    {0xc428d05aa4751e4c, 0xaa97e14c3c26b886}, {0x9e74d1b791e07e48, 0x775ea264cf55347d},
    {0x8000000000000000, 0x0000000000000000}, {0xcecb8f27f4200f3a, 0x0000000000000000},
    {0xa70c3c40a64e6c51, 0x999090b65f67d924}, {0x86f0ac99b4e8dafd, 0x69a028bb3ded71a3},
    {0xda01ee641a708de9, 0xe80e6f4820cc9495}, {0xb01ae745b101e9e4, 0x5ec05dcff72e7f8f},
    {0x8e41ade9fbebc27d, 0x14588f13be847307}, {0xe5d3ef282a242e81, 0x8f1668c8a86da5fa},
    {0xb9a74a0637ce2ee1, 0x6d953e2bd7173692}, {0x95f83d0a1fb69cd9, 0x4abdaf101564f98e},
    {0xf24a01a73cf2dccf, 0xbc633b39673c8cec}, {0xc3b8358109e84f07, 0x0a862f80ec4700c8},
};
constexpr std::int16_t large_power_q[step_count] = {-1383, -1293, -1204, -1114, -1024, -935, -845, -755, -666,
                                                    -576,  -486,  -397,  -307,  -217,  -127, -38,  52,   142,
                                                    231,   321,   411,   500,   590,   680,  769,  859};

// 10^r exactly, r from 0 to step - 1, 5^r times 2^r, worked out by the compiler.
struct SmallPowers {
    std::uint64_t m[step];
    std::int8_t q[step];

    constexpr SmallPowers() : m(), q()
    {
        std::uint64_t five = 1;
        for (int r = 0; r < step; r++) {
            const Approximation a = normalized(five);
            m[r] = a.m;
            q[r] = static_cast<std::int8_t>(a.q + r);
            five *= 5;
        }
    }
};
constexpr SmallPowers small_powers;

// A bound below of 10^power in 128 bits, the table's entry times 10^r: less than
// reader::wide_power_deficit (3) units of its last place below it, as the entry is less than
// one unit below 10^(step k) and the product's rounding down adds less than two; MPFR finds
// at most 2.513 (DecimalPowers.TableAndBoundsAgainstMpfr holds every power to the 3).
constexpr Wide wide_power_of_ten(int power)
{
    // k rounded down, so that r is not negative.
    const int k = (power - first_k * step) / step + first_k;
    const int r = power - step * k;
    const std::uint64_t *entry = large_powers[k - first_k];
    const Wide large{entry[0], entry[1], large_power_q[k - first_k]};
    const Wide small{small_powers.m[r], 0, small_powers.q[r] - 64};
    return multiply(large, small, false);
}

// Units of a 128-bit bound below of the value, L, that the value lies within: W times the
// bound of 10^power is less than 3 times 2^-127 below W times 10^power (wide_power_deficit
// units of a bound of at least 2^127 of them), L one unit below that at most; and W, where
// digits or a tail follow, less than 10^-37 below the value (W is 10^37 or more then). L is
// less than 2^128 units, so the value is less than 2^128 (10^-37 + 3 2^-127) + 1 units above
// it, 41.03; a search found at most 37.41, and built an input 37.20 above, so 48 holds with
// 10.6 units to spare.
constexpr std::uint64_t wide_value_excess = 48;

// The same in 64 bits, for the first bounds: the entry's high word, or one unit above it.
constexpr Approximation power_of_ten(int power, bool up)
{
    const int k = (power - first_k * step) / step + first_k;
    const int r = power - step * k;
    const std::uint64_t *entry = large_powers[k - first_k];
    Approximation large{entry[0], large_power_q[k - first_k] + 64};
    if (up && (entry[1] != 0 || k < 0 || k > 2))
        large.m++; // no entry's high word is all ones either
    const Approximation small{small_powers.m[r], small_powers.q[r]};
    return multiply(large, small, up);
}

// For every power the 64-bit bound above lies within reader::power_bounds_gap (3) units of
// the bound below's last bit (checked below, with at least 1.067 units to spare), so that
// the bound below alone gives both, if less closely.
constexpr std::uint64_t power_bounds_gap = reader::power_bounds_gap;

constexpr bool powers_of_ten_close()
{
    for (int power = first_k * step + 17; power <= 308; power++) {
        const Approximation low = power_of_ten(power, false);
        const Approximation high = power_of_ten(power, true);
        const bool same = high.q == low.q && high.m >= low.m && high.m - low.m <= power_bounds_gap;
        // Or the bound above rounded up into the next power of two.
        const bool carried = high.q == low.q + 1 && high.m == 1ULL << 63 && 0 - low.m <= power_bounds_gap;
        if (!same && !carried)
            return false;
    }
    return true;
}
static_assert(powers_of_ten_close(), "the bounds of a power of ten lie too far apart");

// The big integers of the exact comparison.
//
// An unsigned integer in 32-bit limbs, least significant first, with no zero limb on top: on
// every target, 32 by 32 bits is a plain 64-bit product. Products are made in 64-bit words
// and taken back two limbs each, up to 19 words: the largest value is an integer part of 309
// digits (below 2^1027), and the largest point h 5^403 (below 2^990).
constexpr int max_words = 19;
constexpr int max_limbs = 2 * max_words;

struct Big {
    std::uint32_t limb[max_limbs];
    int size = 0;
};

void shift_left(Big &b, int bits)
{
    if (bits == 0 || b.size == 0)
        return;
    const int limbs = bits / 32;
    const int within = bits % 32;
    std::uint32_t carried = 0; // the top limb's overflow, when within shifts one out
    if (within != 0)
        carried = b.limb[b.size - 1] >> (32 - within);
    for (int i = b.size - 1; i >= 0; i--) {
        const std::uint32_t lower = within != 0 && i > 0 ? b.limb[i - 1] >> (32 - within) : 0;
        b.limb[i + limbs] = within != 0 ? b.limb[i] << within | lower : b.limb[i];
    }
    for (int i = 0; i < limbs; i++)
        b.limb[i] = 0;
    b.size += limbs;
    if (carried != 0)
        b.limb[b.size++] = carried;
}

int bit_length(const Big &b)
{
    if (b.size == 0)
        return 0;
    int bits = 32 * (b.size - 1);
    for (std::uint32_t top = b.limb[b.size - 1]; top != 0; top >>= 1)
        bits++;
    return bits;
}

// 5^(2 step j) for j from 1 to 7 in 64-bit words, least significant first: entry j, of 2j
// words, its top one not zero (5^(54 j) has 125.4 j bits), from word j(j - 1) on. Worked out
// by the compiler, 5^27 at a time. The powers multiplied are at most 403: h times 5^s below.
constexpr int five_entries = 7;
constexpr std::uint64_t five_27 = 7450580596923828125ULL; // the largest power of five in 64 bits

struct LargeFives {
    std::uint64_t word[five_entries * (five_entries + 1)];

    constexpr LargeFives() : word()
    {
        std::uint64_t power[2 * five_entries] = {1};
        int size = 1;
        for (int i = 1; i <= 2 * five_entries; i++) {
            std::uint64_t carry = 0;
            for (int k = 0; k < size; k++) {
                std::uint64_t high = 0, low = 0;
                multiply_wide(power[k], five_27, high, low);
                low += carry;
                power[k] = low;
                carry = high + (low < carry ? 1 : 0);
            }
            if (carry != 0)
                power[size++] = carry;
            for (int k = 0; i % 2 == 0 && k < i; k++)
                word[(i / 2) * (i / 2 - 1) + k] = power[k];
        }
    }
};
constexpr LargeFives large_fives;

// word (size of them) times factor plus carry, in place: its carry out as a word more.
void multiply_words(std::uint64_t *word, int &size, std::uint64_t factor, std::uint64_t carry = 0)
{
    for (int i = 0; i < size; i++) {
        std::uint64_t high = 0, low = 0;
        multiply_wide(word[i], factor, high, low);
        low += carry;
        carry = high + (low < carry ? 1 : 0); // high is below 2^64 - 1: no carry out
        word[i] = low;
    }
    if (carry != 0)
        word[size++] = carry;
}

// b from size 64-bit words, two limbs each, the zero ones on top left out.
void set_words(Big &b, const std::uint64_t *word, int size)
{
    b.size = 2 * size;
    for (int i = 0; i < size; i++) {
        b.limb[2 * i] = static_cast<std::uint32_t>(word[i]);
        b.limb[2 * i + 1] = static_cast<std::uint32_t>(word[i] >> 32);
    }
    while (b.size > 0 && b.limb[b.size - 1] == 0)
        b.size--;
}

// b = b * 5^power, power at most 431: at most two products of a word, 5^27 and 5^r, while b
// is short, then one with an entry of large_fives.
void multiply_by_power_of_five(Big &b, int power)
{
    if (power == 0 || b.size == 0)
        return;
    std::uint64_t word[max_words];
    int size = (b.size + 1) / 2;
    for (int i = 0; i < size; i++)
        word[i] = b.limb[2 * i] | (2 * i + 1 < b.size ? static_cast<std::uint64_t>(b.limb[2 * i + 1]) << 32 : 0);
    const int j = power / (2 * step);
    int r = power - 2 * step * j;
    if (r >= step) {
        multiply_words(word, size, five_27);
        r -= step;
    }
    // 5^r for r below 27 from the table of 10^r, m times 2^q: m moved down by r - q.
    if (r > 0)
        multiply_words(word, size, small_powers.m[r] >> (r - small_powers.q[r]));
    if (j == 0) {
        set_words(b, word, size);
        return;
    }
    const std::uint64_t *entry = large_fives.word + j * (j - 1);
    std::uint64_t product[max_words] = {};
    for (int i = 0; i < size; i++) {
        std::uint64_t carry = 0;
        for (int k = 0; k < 2 * j; k++) {
            std::uint64_t high = 0, low = 0;
            multiply_wide(word[i], entry[k], high, low);
            low += carry;
            high += low < carry ? 1 : 0;
            low += product[i + k];
            high += low < product[i + k] ? 1 : 0; // at most 2^64 - 1: (2^64 - 1)^2 + 2 (2^64 - 1)
            product[i + k] = low;
            carry = high;
        }
        product[i + 2 * j] = carry;
    }
    set_words(b, product, size + 2 * j);
}

// Whether a is less than, equal to or greater than b times 2^(32 limbs): -1, 0 or 1. The
// zero limbs below b's are not written out.
int compare(const Big &a, const Big &b, int limbs)
{
    if (a.size != b.size + limbs)
        return a.size < b.size + limbs ? -1 : 1;
    for (int i = a.size - 1; i >= limbs; i--)
        if (a.limb[i] != b.limb[i - limbs])
            return a.limb[i] < b.limb[i - limbs] ? -1 : 1;
    for (int i = 0; i < limbs; i++)
        if (a.limb[i] != 0)
            return 1;
    return 0;
}

// Whether a is less than, equal to or greater than b times 2^shift, the power of two moved to
// whichever side it makes larger: the bits within a limb by a shift, whole limbs by compare.
int compare_shifted(Big &a, Big &b, int shift)
{
    if (shift >= 0) {
        shift_left(b, shift % 32);
        return compare(a, b, shift / 32);
    }
    shift_left(a, -shift % 32);
    return -compare(b, a, -shift / 32);
}

void set_small(Big &b, std::uint64_t value)
{
    b.limb[0] = static_cast<std::uint32_t>(value);
    b.limb[1] = static_cast<std::uint32_t>(value >> 32);
    b.size = b.limb[1] != 0 ? 2 : b.limb[0] != 0 ? 1 : 0;
}

// The digits from at on, nine of them, those past count taken as zeros.
std::uint32_t chunk_at(const char *digits, int count, int at)
{
    std::uint32_t chunk = 0;
    for (int i = at; i < at + 9; i++)
        chunk = chunk * 10 + (i < count ? static_cast<std::uint32_t>(digits[i] - '0') : 0);
    return chunk;
}

// The three ways of comparing 0.DIGITS times 10^exponent, a tail past the digits where
// sticky, with the point h times 2^e: below (-1), at (0) or above (1) it. Every point where
// rounding changes has at most 768 significant decimal digits, so the one compared ends
// within the 800 digits kept, and a tail past them only lies above it.

// The first used of count digits as an integer, in 64-bit words: from the words given, the
// first 38 digits' (or all, where fewer), low word first, where those are among them; then
// sixteen digits at a time, each a product of the words by 10^16 with the digits added,
// after the few that make the rest a multiple of sixteen.
void set_value(Big &b, const char *digits, int used, int count, const std::uint64_t *given)
{
    std::uint64_t word[max_words];
    int size = 0;
    int at = 0;
    if (used >= 38 || used == count) {
        word[0] = given[0];
        word[1] = given[1];
        size = given[1] != 0 ? 2 : 1;
        at = used < 38 ? used : 38;
    }
    const int first = (used - at) % 16;
    if (first != 0) {
        // 10^first from the table of 10^r, m times 2^q, q not positive below 10^20.
        const std::uint64_t ten = small_powers.m[first] >> -small_powers.q[first];
        multiply_words(word, size, ten, digits_value(digits + at, first));
        at += first;
    }
    for (; at < used; at += 16) {
        const std::uint64_t sixteen = eight_digits(digits + at) * 100000000ULL + eight_digits(digits + at + 8);
        multiply_words(word, size, 10000000000000000ULL, sixteen);
    }
    set_words(b, word, size);
}

// An integer point (e >= 0), of at most 309 digits, against the value's integer part, what
// follows it deciding a tie.
int compare_with_integer_point(const char *digits, int count, bool tail, int exponent, const std::uint64_t *given,
                               std::uint64_t h, int e)
{
    if (exponent < 1)
        return -1;
    const int whole = exponent < count ? exponent : count;
    Big value;
    set_value(value, digits, whole, count, given);
    // value times 10^zeros against h times 2^e: the power of two they share left out.
    const int zeros = exponent - whole;
    multiply_by_power_of_five(value, zeros);
    Big point;
    set_small(point, h);
    const int order = compare_shifted(value, point, e - zeros);
    if (order != 0)
        return order;
    return count > exponent || tail ? 1 : 0;
}

// A value of at most 80 digits D times 10^-s, s > 0, against a fractional point: D against
// h 5^s 2^(e + s), both integers, each side's power of two moved to it, costs less than the
// digits one by one. h 5^s is below 2^990 (h below 2^54, s at most 323 + 80), and D so moved
// is nearly as much.
int compare_with_fraction_point(const char *digits, int count, bool tail, int s, const std::uint64_t *given,
                                std::uint64_t h, int e)
{
    Big value;
    set_value(value, digits, count, count, given);
    Big point;
    set_small(point, h);
    multiply_by_power_of_five(point, s);
    const int order = compare_shifted(value, point, e + s);
    return order != 0 ? order : tail ? 1 : 0;
}

// The value's digits from at on against those of the point's fraction, a times 2^-fraction
// less its integer part, nine at a time: the fraction, moved up to fill whole limbs below the
// limb of its point, times 10^9 leaves the next nine digits above that limb.
int compare_fractions(const char *digits, int count, bool tail, int at, Big &a, int fraction)
{
    const int up = (32 - fraction % 32) % 32;
    shift_left(a, up);
    const int limbs = (fraction + up) / 32;
    a.size = limbs;
    while (a.size > 0 && a.limb[a.size - 1] == 0)
        a.size--;
    int low = 0; // limbs below it are zero
    for (;; at += 9) {
        while (low < a.size && a.limb[low] == 0)
            low++;
        if (low >= a.size)
            return at < count || tail ? 1 : 0; // the point's fraction ends here
        if (at >= count)
            return -1; // the value's ends first, and a tail lies past the point's end
        std::uint64_t carry = 0;
        for (int i = low; i < limbs; i++) {
            const std::uint64_t product = static_cast<std::uint64_t>(i < a.size ? a.limb[i] : 0) * 1000000000U + carry;
            a.limb[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        a.size = limbs;
        while (a.size > 0 && a.limb[a.size - 1] == 0)
            a.size--;
        const std::uint32_t point_chunk = static_cast<std::uint32_t>(carry);
        const std::uint32_t value_chunk = chunk_at(digits, count, at);
        if (value_chunk != point_chunk)
            return value_chunk < point_chunk ? -1 : 1;
    }
}

// The point's first integer digits, at most 19, against the value's, both times 10^p, p making
// the value's integer part its first exponent digits (none where exponent <= 0); then their
// fractions' digits, nine at a time from multiplying the point's fraction by 10^9, until they
// differ or either ends.
int compare_digit_by_digit(const char *digits, int count, bool tail, int exponent, std::uint64_t h, int e)
{
    const int p = exponent < 0 ? -exponent : 0;
    const int whole = exponent > 0 ? exponent : 0;
    // Below 2^54 the point is below 10^17; the value, of more than 19 integer digits, above.
    if (whole > 19)
        return 1;
    Big a;
    set_small(a, h);
    multiply_by_power_of_five(a, p);
    // The point is now a times 2^-fraction.
    const int fraction = -(e + p);
    if (fraction <= 0)
        return -1; // the point is an integer of at least 1, the value below 1
    // The integer parts: the value's below 10^19, so a point's of more than 64 bits is above.
    const int length = bit_length(a);
    if (length - fraction > 64)
        return -1;
    std::uint64_t point_whole = 0;
    for (int i = length - 1; i >= fraction; i--)
        point_whole = point_whole << 1 | (a.limb[i / 32] >> (i % 32) & 1);
    std::uint64_t value_whole = 0;
    for (int i = 0; i < whole; i++)
        value_whole = value_whole * 10 + (i < count ? static_cast<std::uint64_t>(digits[i] - '0') : 0);
    if (value_whole != point_whole)
        return value_whole < point_whole ? -1 : 1;
    return compare_fractions(digits, count, tail, whole, a, fraction);
}

int compare_with_point(const char *digits, int count, bool sticky, int exponent, const std::uint64_t *given,
                       std::uint64_t h, int e)
{
    if (e >= 0)
        return compare_with_integer_point(digits, count, sticky, exponent, given, h, e);
    const int s = count - exponent;
    if (count <= 80 && s > 0)
        return compare_with_fraction_point(digits, count, sticky, s, given, h, e);
    return compare_digit_by_digit(digits, count, sticky, exponent, h, e);
}

// The steps of decimal_value, each given the value's digits as they are read:
struct Decimal {
    const char *digits;
    int count; // of digits, the last not '0'
    bool sticky;
    int exponent; // of 0.DIGITS times 10^exponent, from -323 to 309
    std::uint64_t w; // the first 19 digits at most
    int power; // of w times 10^power
    bool long_digits; // digits or a tail follow w's
    std::uint64_t wide_digits[2]; // the first 38 at most, low word first
};

constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 1. Clinger's fast path: w all of the value, and w and the power of ten both exact as
// doubles, so that one multiplication or division rounds the exact value once.
bool fast_path(const Decimal &d, double &value)
{
    if (d.long_digits || d.w >= 1ULL << 53 || d.power < -22 || d.power > 22)
        return false;
    const double whole = static_cast<double>(d.w);
    value = d.power >= 0 ? whole * exact_powers_of_ten[d.power] : whole / exact_powers_of_ten[-d.power];
    return true;
}

// 1, still: w all of the value and 10^power exact in 64 bits (5^26 is below 2^61): their
// product in 128 bits is the value itself, rounded once.
bool exact_product(const Decimal &d, std::uint64_t &bits)
{
    if (d.long_digits || d.power < 0 || d.power >= step)
        return false;
    const Approximation a = normalized(d.w);
    std::uint64_t high = 0;
    std::uint64_t rest = 0;
    multiply_wide(a.m, small_powers.m[d.power], high, rest);
    int top = a.q + small_powers.q[d.power] + 127;
    if ((high >> 63) == 0) {
        high = high << 1 | rest >> 63;
        rest <<= 1;
        top--;
    }
    bits = rounded_bits(high, top, rest != 0);
    return true;
}

// 2. The first bounds, w times the bound below of 10^power and (w + 1) times the bound above
// where digits follow, which is at most 1 + 10^-18 times as much. Rounding never goes down as
// the value goes up: where both bounds round alike, so does the value between them.
bool first_bounds(const Decimal &d, std::uint64_t &bits)
{
    const Approximation ten = power_of_ten(d.power, false);
    Approximation ten_above{ten.m + power_bounds_gap, ten.q};
    if (ten_above.m < ten.m) // into 2^64: the half of it, rounded up
        ten_above = {(ten_above.m >> 1 | 1ULL << 63) + 1, ten.q + 1};
    const Approximation low = multiply(normalized(d.w), ten, false);
    bits = rounded_bits(low.m, low.q + 63, false);
    const Approximation high = multiply(normalized(d.long_digits ? d.w + 1 : d.w), ten_above, true);
    return bits == rounded_bits(high.m, high.q + 63, false);
}

// 3. The wide bounds, where the first round apart, so that the value lies within about 2^-7
// of a unit of a half-way point ((w + 1) / w is at most 1 + 2^-59.8, a unit more than 2^-53
// times the value): the first 38 digits W times 10^power's 128-bit bound, and
// wide_value_excess units above that, or where 10^power is exact and W all of the value,
// that product rounded up. They lie at most 1 + 2^-121 apart, about 2^-68 of a unit. bits is
// the bound below's double, whether they round alike or not.
bool wide_bounds(Decimal &d, std::uint64_t &bits)
{
    const int used = d.count > 38 ? 38 : d.count;
    Wide digits_low{0, d.w, 0};
    if (used > 19) {
        // The first 19 digits times 10^(used - 19), plus the next ones: below 10^38 < 2^127.
        const std::uint64_t next = digits_value(d.digits + 19, used - 19);
        // 10^(used - 19) from the table of 10^r, m times 2^q, q not positive below 10^20.
        const std::uint64_t scale = small_powers.m[used - 19] >> -small_powers.q[used - 19];
        multiply_wide(d.w, scale, digits_low.high, digits_low.low);
        digits_low.low += next;
        digits_low.high += digits_low.low < next ? 1 : 0;
    }
    d.wide_digits[0] = digits_low.low;
    d.wide_digits[1] = digits_low.high;
    const bool wide_long = d.count > 38 || d.sticky;
    const int power = d.exponent - used;
    const Wide ten = wide_power_of_ten(power);
    const Wide value = wide_normalized(digits_low);
    const Wide low = multiply(ten, value, false);
    Wide high = low;
    if (!wide_long && power >= 0 && power < step) {
        high = multiply(ten, value, true); // 10^power exact
    } else if ((high.low += wide_value_excess) < wide_value_excess && ++high.high == 0) {
        // Into the next power of two: 2^128 units and the low word's, halved and rounded up.
        high = {1ULL << 63, (high.low >> 1) + 1, high.q + 1};
    }
    bits = rounded_bits(low.high, low.q + 127, low.low != 0);
    return bits == rounded_bits(high.high, high.q + 127, high.low != 0);
}

// 4. The exact comparison: the wide bounds lie far closer than two points where rounding
// changes, so they round to neighbours, below's double and the next, and the value compared
// exactly with the point half-way between the two decides. (A tail alone, past 800 digits
// whose last zeros were left out, makes w + 1 far above the value, which lies within 10^-700
// of w times 10^power, so that the value rounds to the bound below's double or the next.)
std::uint64_t exact_comparison(const Decimal &d, std::uint64_t below)
{
    // The double of bits b is M times 2^e, and the next one up (M + 1) times 2^e, across a
    // power of two and into the infinity too.
    const std::uint64_t field = below >> 52;
    const std::uint64_t mantissa = field == 0 ? below : (below & 0xfffffffffffffULL) | 1ULL << 52;
    const int e = field == 0 ? -1074 : static_cast<int>(field) - 1075;
    // A value of at most 19 digits w times 10^-s, s from 1 to 26, that comes here is the point
    // h 2^(e - 1) itself, a tie: were it not, it would lie at least 2^-61.4 of a unit from it,
    // where the bounds, about 2^-68 of a unit apart, cannot both hold it and round apart. The
    // two differ by (w - h 5^s 2^(e - 1 + s)) / 10^s: where e - 1 + s >= 0, a non-zero
    // numerator is at least 1, and the value, below 2^64 10^-s, is at least 2^52 units, so the
    // difference is at least 2^-12 of a unit; else, with both times 2^(1 - e - s), it is at
    // least 2^(e - 1) / 5^s, half a unit over 5^26, above 2^-62 of one.
    const bool tie = !d.long_digits && d.power < 0 && d.power > -step;
    const int order = tie ? 0 : compare_with_point(d.digits, d.count, d.sticky, d.exponent, d.wide_digits, 2 * mantissa + 1, e - 1);
    const bool up = order > 0 || (order == 0 && (below & 1) != 0);
    return up ? below + 1 : below;
}

} // namespace

double reader::decimal_value(bool negative, const char *digits, int count, bool sticky, std::int64_t exponent)
{
    while (count > 0 && digits[count - 1] == '0')
        count--;
    if (count == 0)
        return signed_zero(negative);
    // The value lies in [10^(exponent - 1), 10^exponent): from 10^309 on beyond the largest
    // double (about 1.8e308), and below 10^-323 below half the least subnormal (about
    // 2.5e-324), where it rounds to zero.
    if (exponent > 309)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (exponent < -323)
        return signed_zero(negative);
    Decimal d{digits, count, sticky, static_cast<int>(exponent), 0, 0, count > 19 || sticky, {0, 0}};
    const int used = count > 19 ? 19 : count;
    d.w = digits_value(digits, used);
    d.power = d.exponent - used;
    double value = 0;
    if (fast_path(d, value))
        return negative ? -value : value;
    std::uint64_t bits = 0;
    if (!exact_product(d, bits) && !first_bounds(d, bits) && !wide_bounds(d, bits))
        bits = exact_comparison(d, bits);
    return from_bits(negative, bits);
}

// The first 16 digits give 64 bits, of which at most 3 are leading zeros: at least 61 bits,
// the 53 of a double, the rounding bit and more. Every later digit only adds to the sticky bit.
double reader::hex_value(bool negative, const char *digits, int count, bool sticky, std::int64_t exponent)
{
    if (count == 0)
        return signed_zero(negative);
    std::uint64_t m = 0;
    for (int i = 0; i < 16; i++) {
        const char c = i < count ? digits[i] : '0';
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        m = m << 4 | static_cast<std::uint64_t>(digit);
    }
    for (int i = 16; i < count; i++)
        sticky |= digits[i] != '0';
    // The value is m times 2^(exponent - 64), and 1.f times 2^top once m's top bit is set.
    std::int64_t top = exponent - 1;
    while ((m >> 63) == 0) {
        m <<= 1;
        top--;
    }
    return from_bits(negative, rounded_bits(m, top, sticky));
}

reader::PowerBounds reader::power_of_ten_bounds(int power)
{
    const Approximation first = power_of_ten(power, false);
    const Wide wide = wide_power_of_ten(power);
    return {first.m, first.q, {wide.high, wide.low}, wide.q};
}
