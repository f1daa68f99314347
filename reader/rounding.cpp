// The values of the mantissas that the scan leaves: the double nearest to [-]0.DIGITS times
// 10^N or 2^N, ties to even, worked out by integer arithmetic alone, the same on every
// platform and whatever the C library. Only the decimal fast path uses double arithmetic,
// one operation on exact operands, which rounds once since double is not evaluated wider
// (reader.h).
#include "reader.h"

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

// An unsigned integer in 32-bit limbs, least significant first, with no zero limb on top: on
// every target, 32 by 32 bits is a plain 64-bit product. The largest is a dividend 64 bits
// longer than a divisor of whole limbs, which is 5^1123 (2608 bits) or 800 digits (below
// 2^2658) less 64 bits: 84 limbs, one more for the division.
constexpr int max_limbs = 86;

struct Big {
    std::uint32_t limb[max_limbs];
    int size = 0;
};

// b = b * factor + addend.
void multiply_add(Big &b, std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    const int size = b.size;
    for (int i = 0; i < size; i++) {
        const std::uint64_t product = static_cast<std::uint64_t>(b.limb[i]) * factor + carry;
        b.limb[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        b.limb[b.size++] = static_cast<std::uint32_t>(carry);
}

// b = (b * factor + first) * factor + second in one pass over the limbs, which the longest
// answers spend most of their time in.
void multiply_add_twice(Big &b, std::uint32_t factor, std::uint32_t first, std::uint32_t second)
{
    std::uint64_t carry = first;
    std::uint64_t carry_again = second;
    const int size = b.size;
    for (int i = 0; i < size; i++) {
        const std::uint64_t once = static_cast<std::uint64_t>(b.limb[i]) * factor + carry;
        carry = once >> 32;
        const std::uint64_t twice = (once & 0xffffffffULL) * factor + carry_again;
        carry_again = twice >> 32;
        b.limb[i] = static_cast<std::uint32_t>(twice);
    }
    // The first product's carry is its next limb, which the second multiplies in turn.
    const std::uint64_t top = carry * factor + carry_again;
    b.limb[b.size++] = static_cast<std::uint32_t>(top);
    b.limb[b.size++] = static_cast<std::uint32_t>(top >> 32);
    while (b.size > 0 && b.limb[b.size - 1] == 0)
        b.size--;
}

constexpr std::uint32_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

std::uint32_t chunk_of(const char *digits, int length)
{
    std::uint32_t chunk = 0;
    for (int i = 0; i < length; i++)
        chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    return chunk;
}

// The decimal digits as an integer, eighteen at a time, then nine, then the rest.
void set_digits(Big &b, const char *digits, int count)
{
    b.size = 0;
    int at = 0;
    for (; count - at >= 18; at += 18)
        multiply_add_twice(b, powers_of_ten[9], chunk_of(digits + at, 9), chunk_of(digits + at + 9, 9));
    for (; at < count; at += 9) {
        const int length = count - at < 9 ? count - at : 9;
        multiply_add(b, powers_of_ten[length], chunk_of(digits + at, length));
    }
}

// b = b * 5^power, twenty-six fives at a time: 5^13 is the largest power of five in 32 bits.
void multiply_by_power_of_five(Big &b, int power)
{
    constexpr std::uint32_t five_to_13 = 1220703125;
    for (; power >= 26; power -= 26)
        multiply_add_twice(b, five_to_13, 0, 0);
    if (power >= 13) {
        multiply_add(b, five_to_13, 0);
        power -= 13;
    }
    if (power == 0)
        return;
    std::uint32_t rest = 1;
    for (; power > 0; power--)
        rest *= 5;
    multiply_add(b, rest, 0);
}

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

std::uint64_t limb_at(const Big &b, int i)
{
    return i < b.size ? b.limb[i] : 0;
}

// b's top 64 bits in m, its top bit set, and whether a bit below them is set in rest. Returns
// the power of two of b's top bit. b is not zero.
int top_bits(const Big &b, std::uint64_t &m, bool &rest)
{
    const int length = bit_length(b);
    if (length <= 64) {
        m = (limb_at(b, 1) << 32 | limb_at(b, 0)) << (64 - length);
        rest = false;
        return length - 1;
    }
    const int low = length - 64; // the position of m's last bit
    const int i = low / 32;
    const int within = low % 32;
    const std::uint64_t pair = limb_at(b, i + 1) << 32 | limb_at(b, i);
    m = within == 0 ? pair : pair >> within | limb_at(b, i + 2) << (64 - within);
    rest = within != 0 && (b.limb[i] & ((1U << within) - 1)) != 0;
    for (int j = 0; j < i && !rest; j++)
        rest = b.limb[j] != 0;
    return length - 1;
}

// u's limbs from at on -= factor * v, where that leaves no borrow.
void subtract_multiple(Big &u, int at, const Big &v, std::uint64_t factor)
{
    std::uint64_t carry = 0;
    std::uint64_t borrow = 0;
    for (int i = 0; i <= v.size; i++) {
        const std::uint64_t product = (i < v.size ? factor * v.limb[i] : 0) + carry;
        carry = product >> 32;
        const std::uint64_t subtracted = (product & 0xffffffffULL) + borrow;
        borrow = u.limb[at + i] < subtracted ? 1 : 0;
        u.limb[at + i] = static_cast<std::uint32_t>(u.limb[at + i] - subtracted);
    }
}

// Whether u's limbs from at on, v.size + 1 of them, are at least v.
bool at_least(const Big &u, int at, const Big &v)
{
    if (u.limb[at + v.size] != 0)
        return true;
    for (int i = v.size - 1; i >= 0; i--)
        if (u.limb[at + i] != v.limb[i])
            return u.limb[at + i] > v.limb[i];
    return true;
}

// q = u / v by long division in base 2^32, u left holding the remainder. v's top bit is set,
// and u has one limb of room on top. Returns whether the remainder is not zero.
bool divide(Big &u, const Big &v, Big &q)
{
    const int n = v.size;
    const int steps = u.size - n + 1;
    u.limb[u.size] = 0;
    // Each limb of the quotient is guessed from the top two limbs of what is left, divided by
    // v's top limb plus one: never too large, and with v's top bit set at most two too small,
    // which the subtractions after it make good.
    const std::uint64_t v_top_plus_one = static_cast<std::uint64_t>(v.limb[n - 1]) + 1;
    for (int j = steps - 1; j >= 0; j--) {
        const std::uint64_t top = static_cast<std::uint64_t>(u.limb[j + n]) << 32 | u.limb[j + n - 1];
        std::uint64_t guess = top / v_top_plus_one;
        subtract_multiple(u, j, v, guess);
        while (at_least(u, j, v)) {
            subtract_multiple(u, j, v, 1);
            guess++;
        }
        q.limb[j] = static_cast<std::uint32_t>(guess);
    }
    q.size = steps;
    while (q.size > 0 && q.limb[q.size - 1] == 0)
        q.size--;
    for (int i = 0; i < n; i++)
        if (u.limb[i] != 0)
            return true;
    return false;
}

// digits / 10^power = digits / (5^power 2^power): the top 64 bits of the quotient in m, and in
// rest whether anything below them is not zero. Returns the power of two of the top bit.
int quotient_bits(Big &digits, int power, std::uint64_t &m, bool &rest)
{
    Big fives;
    fives.limb[0] = 1;
    fives.size = 1;
    multiply_by_power_of_five(fives, power);
    // Shifted to 64 bits more than the divisor, the dividend gives a quotient in [2^63, 2^65).
    const int shift = bit_length(fives) + 64 - bit_length(digits);
    if (shift > 0)
        shift_left(digits, shift);
    else
        shift_left(fives, -shift);
    // Both shifted alike, so that the divisor fills whole limbs.
    const int length = bit_length(fives);
    const int whole = (length + 31) / 32 * 32;
    shift_left(digits, whole - length);
    shift_left(fives, whole - length);
    Big quotient;
    const bool remainder = divide(digits, fives, quotient);
    const int top = top_bits(quotient, m, rest) - power - shift;
    rest |= remainder;
    return top;
}

// Whether a is less than, equal to or greater than b: -1, 0 or 1.
int compare(const Big &a, const Big &b)
{
    if (a.size != b.size)
        return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; i--)
        if (a.limb[i] != b.limb[i])
            return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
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

// Whether 0.DIGITS times 10^exponent, a tail past the digits where sticky, is below (-1), at
// (0) or above (1) the point h times 2^e. Every point where rounding changes has at most 767
// significant decimal digits, so the one compared ends within the 800 digits kept, and a
// tail past them only lies above it.
int compare_with_point(const char *digits, int count, bool sticky, int exponent, std::uint64_t h, int e)
{
    const bool tail = sticky; // beyond the digits given
    if (e >= 0) {
        // An integer point, of at most 309 digits: against the integer part of the value.
        Big point;
        set_small(point, h);
        shift_left(point, e);
        if (exponent < 1)
            return -1;
        const int whole = exponent < count ? exponent : count;
        Big value;
        set_digits(value, digits, whole);
        if (whole < exponent) {
            multiply_by_power_of_five(value, exponent - whole);
            shift_left(value, exponent - whole);
        }
        const int order = compare(value, point);
        if (order != 0)
            return order;
        return count > exponent || tail ? 1 : 0;
    }
    // Both times 10^p, p making the value's integer part its first exponent digits, none
    // where exponent <= 0: the point is then a times 2^-fraction.
    const int p = exponent < 0 ? -exponent : 0;
    const int whole = exponent > 0 ? exponent : 0;
    // Below 2^54 the point is below 10^17; the value, of more than 19 integer digits, above.
    if (whole > 19)
        return 1;
    Big a;
    set_small(a, h);
    multiply_by_power_of_five(a, p);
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
    // The fractions, nine digits at a time: the point's fraction, moved up to fill whole limbs
    // below the limb of its point, times 10^9 leaves the next nine digits above that limb.
    const int up = (32 - fraction % 32) % 32;
    shift_left(a, up);
    const int limbs = (fraction + up) / 32;
    a.size = limbs;
    while (a.size > 0 && a.limb[a.size - 1] == 0)
        a.size--;
    int low = 0; // limbs below it are zero
    for (int at = whole;; at += 9) {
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

constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
    // The value is the digits as an integer times 10^scale, scale from -1123 to 308.
    const int scale = static_cast<int>(exponent) - count;

    // Clinger's fast path: the integer and the power of ten both exact as doubles, so that one
    // multiplication or division rounds the exact value once.
    if (!sticky && count <= 16 && scale >= -22 && scale <= 22) {
        std::uint64_t whole = 0;
        for (int i = 0; i < count; i++)
            whole = whole * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        if (whole < 1ULL << 53) {
            const double w = static_cast<double>(whole);
            const double value = scale >= 0 ? w * exact_powers_of_ten[scale] : w / exact_powers_of_ten[-scale];
            return negative ? -value : value;
        }
    }

    // Exactly, in integers: the top 64 bits of the value, and whether anything below them is
    // not zero, from at most 19 digits. Of more, or with a tail, these are those of the first
    // 19 digits, a bound below the value.
    const bool long_digits = count > 19 || sticky;
    const int used = count > 19 ? 19 : count;
    const int used_scale = static_cast<int>(exponent) - used;
    Big big;
    set_digits(big, digits, used);
    std::uint64_t m = 0;
    bool rest = false;
    int top = 0;
    if (used_scale >= 0) {
        multiply_by_power_of_five(big, used_scale);
        top = top_bits(big, m, rest) + used_scale;
    } else {
        top = quotient_bits(big, -used_scale, m, rest);
    }
    if (!long_digits)
        return from_bits(negative, rounded_bits(m, top, rest));
    // The value lies above that bound and below the bound of the 19 digits plus one, at most
    // 1 + 2^64 / 10^18 < 20 units of m's last bit higher. Where both round alike, so does the
    // value; else the point half-way between the two doubles lies between them, and the
    // digits compared with it exactly decide.
    const std::uint64_t below = rounded_bits(m, top, true);
    std::uint64_t m_above = m + 20;
    int top_above = top;
    bool rest_above = false;
    if (m_above < m) { // carried into 2^64: one bit fewer
        rest_above = (m_above & 1) != 0;
        m_above = m_above >> 1 | 1ULL << 63;
        top_above++;
    }
    const std::uint64_t above = rounded_bits(m_above, top_above, rest_above);
    if (below == above)
        return from_bits(negative, below);
    // The double of bits b is M times 2^e, and the next one up (M + 1) times 2^e, across a
    // power of two and into the infinity too.
    const std::uint64_t field = below >> 52;
    const std::uint64_t mantissa = field == 0 ? below : (below & 0xfffffffffffffULL) | 1ULL << 52;
    const int e = field == 0 ? -1074 : static_cast<int>(field) - 1075;
    const int order = compare_with_point(digits, count, sticky, static_cast<int>(exponent), 2 * mantissa + 1, e - 1);
    const bool up = order > 0 || (order == 0 && (below & 1) != 0);
    return from_bits(negative, up ? below + 1 : below);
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
