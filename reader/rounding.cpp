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
// every target, 32 by 32 bits is a plain 64-bit product. The largest is an integer part of
// 309 digits (below 2^1027), with the two limbs that multiply_add_twice adds before it trims.
constexpr int max_limbs = 36;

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

// m times 2^q, m's top bit set: a bound of a value, in 64 bits.
struct Approximation {
    std::uint64_t m;
    int q;
};

struct Bounds {
    Approximation low, high;
};

constexpr Approximation normalized(std::uint64_t value) // value is not zero
{
    Approximation a{value, 0};
#if defined(__GNUC__)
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

// a times b in 128 bits, from four 32-bit products, as every target has them.
constexpr void multiply_wide(std::uint64_t a, std::uint64_t b, std::uint64_t &high, std::uint64_t &low)
{
    const std::uint64_t mask = 0xffffffffULL;
    const std::uint64_t p00 = (a & mask) * (b & mask);
    const std::uint64_t p01 = (a & mask) * (b >> 32);
    const std::uint64_t p10 = (a >> 32) * (b & mask);
    const std::uint64_t p11 = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    low = middle << 32 | (p00 & mask);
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

// The same in 128 bits, (high 2^64 + low) times 2^q, high's top bit set, for the table of powers.
struct Wide {
    std::uint64_t high, low;
    int q;
};

constexpr Wide multiply(Wide a, Wide b, bool up)
{
    // The four 128-bit products, summed into four words w[3..0].
    std::uint64_t w[4] = {0, 0, 0, 0};
    const std::uint64_t x[2] = {a.low, a.high};
    const std::uint64_t y[2] = {b.low, b.high};
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) {
            std::uint64_t high = 0;
            std::uint64_t low = 0;
            multiply_wide(x[i], y[j], high, low);
            std::uint64_t carry = 0;
            for (int k = i + j; k < 4; k++) {
                const std::uint64_t add = k == i + j ? low : k == i + j + 1 ? high : 0;
                const std::uint64_t sum = w[k] + add;
                const std::uint64_t total = sum + carry;
                carry = (sum < add ? 1 : 0) + (total < carry ? 1 : 0);
                w[k] = total;
            }
        }
    Wide r{w[3], w[2], a.q + b.q + 128};
    bool rest = w[1] != 0 || w[0] != 0;
    if ((w[3] >> 63) == 0) { // below 2^255: one bit more from below
        r.high = w[3] << 1 | w[2] >> 63;
        r.low = w[2] << 1 | w[1] >> 63;
        rest = (w[1] << 1) != 0 || w[0] != 0;
        r.q--;
    }
    if (up && rest && ++r.low == 0 && ++r.high == 0) {
        r.high = 1ULL << 63;
        r.q++;
    }
    return r;
}

// A bound below (up false) or above in 64 bits.
constexpr Approximation narrowed(Wide a, bool up)
{
    Approximation r{a.high, a.q + 64};
    if (up && a.low != 0 && ++r.m == 0) {
        r.m = 1ULL << 63;
        r.q++;
    }
    return r;
}

// 10^power is 10^(step k) times 10^r, r from 0 to step - 1: a bound of the first from a table
// and the second exact, as 5^r fits in 64 bits, make one product. power runs from -342 to 308.
constexpr int step = 27;
constexpr int first_k = -13; // -342 is -13 steps and 9
constexpr int last_k = 11;

constexpr Wide wide(Approximation a)
{
    return {a.m, 0, a.q - 64};
}

constexpr int step_count = last_k - first_k + 1;

// Bounds of 10^(step k), k from first_k to last_k, worked out by the compiler in 128 bits from
// 5^step and from bounds of 1/5 raised to it, then each within a unit of its last 64th bit;
// and 10^r exactly, r from 0 to step - 1, 5^r times 2^r. Kept as mantissas and exponents
// apart, which leaves little padding: 752 bytes.
struct PowerTable {
    std::uint64_t m[2][step_count]; // below, above
    std::int16_t q[2][step_count];
    std::uint64_t small_m[step];
    std::int8_t small_q[step];

    constexpr void set(int k, Wide low, Wide high)
    {
        const Approximation bounds[2] = {narrowed(low, false), narrowed(high, true)};
        for (int side = 0; side < 2; side++) {
            m[side][k - first_k] = bounds[side].m;
            q[side][k - first_k] = static_cast<std::int16_t>(bounds[side].q + step * k); // 2^(step k)
        }
    }

    constexpr PowerTable() : m(), q(), small_m(), small_q()
    {
        std::uint64_t five = 1;
        for (int r = 0; r < step; r++) {
            const Approximation a = normalized(five);
            small_m[r] = a.m;
            small_q[r] = static_cast<std::int8_t>(a.q + r);
            five *= 5;
        }
        const Wide up = wide(normalized(five)); // 5^step
        const std::uint64_t fifth = 0xccccccccccccccccULL; // 2^130 / 5 = 0xcc...cc.cc...
        const Wide fifth_low{fifth, fifth, -130};
        const Wide fifth_high{fifth, fifth + 1, -130};
        Wide down_low = fifth_low;
        Wide down_high = fifth_high;
        for (int i = 1; i < step; i++) {
            down_low = multiply(down_low, fifth_low, false);
            down_high = multiply(down_high, fifth_high, true);
        }
        const Wide one{1ULL << 63, 0, -127};
        Wide low = one;
        Wide high = one;
        for (int k = 0; k <= last_k; k++) {
            set(k, low, high);
            low = multiply(low, up, false);
            high = multiply(high, up, true);
        }
        low = one;
        high = one;
        for (int k = -1; k >= first_k; k--) {
            low = multiply(low, down_low, false);
            high = multiply(high, down_high, true);
            set(k, low, high);
        }
    }
};
constexpr PowerTable powers;

// A bound of 10^power, below or above: one product.
constexpr Approximation power_of_ten(int power, bool up)
{
    // k rounded down, so that r is not negative.
    const int k = (power - first_k * step) / step + first_k;
    const int r = power - step * k;
    const int side = up ? 1 : 0;
    const Approximation large{powers.m[side][k - first_k], powers.q[side][k - first_k]};
    const Approximation small{powers.small_m[r], powers.small_q[r]};
    return multiply(large, small, up);
}

// For every power the bound above lies within spread units of the bound below's last bit
// (checked below), so that the bound below alone gives both, if less closely.
constexpr std::uint64_t spread = 3;

constexpr bool powers_of_ten_close()
{
    for (int power = -342; power <= 308; power++) {
        const Approximation low = power_of_ten(power, false);
        const Approximation high = power_of_ten(power, true);
        const bool same = high.q == low.q && high.m >= low.m && high.m - low.m <= spread;
        // Or the bound above rounded up into the next power of two.
        const bool carried = high.q == low.q + 1 && high.m == 1ULL << 63 && 0 - low.m <= spread;
        if (!same && !carried)
            return false;
    }
    return true;
}
static_assert(powers_of_ten_close(), "the bounds of a power of ten lie too far apart");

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
// (0) or above (1) the point h times 2^e. Every point where rounding changes has at most 768
// significant decimal digits, so the one compared ends within the 800 digits kept, and a
// tail past them only lies above it.
int compare_with_point(const char *digits, int count, bool sticky, int exponent, std::uint64_t h, int e)
{
    const bool tail = sticky; // beyond the digits given
    if (e >= 0) {
        // An integer point, of at most 309 digits: against the integer part of the value.
        if (exponent < 1)
            return -1;
        const int whole = exponent < count ? exponent : count;
        Big value;
        set_digits(value, digits, whole);
        // value times 10^zeros against h times 2^e: the power of two they share left out.
        const int zeros = exponent - whole;
        multiply_by_power_of_five(value, zeros);
        Big point;
        set_small(point, h);
        if (zeros < e)
            shift_left(point, e - zeros);
        else
            shift_left(value, zeros - e);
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

    // The first 19 digits at most, w, and the value's bounds from them: w times 10^power where
    // that is all of it, else above that and below (w + 1) times 10^power, which is at most
    // 1 + 10^-18 times as much.
    const bool long_digits = count > 19 || sticky;
    const int used = count > 19 ? 19 : count;
    std::uint64_t w = 0;
    for (int i = 0; i < used; i++)
        w = w * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    const int power = static_cast<int>(exponent) - used;
    const Approximation ten = power_of_ten(power, false);
    Approximation ten_above{ten.m + spread, ten.q};
    if (ten_above.m < ten.m) // into 2^64: the half of it, rounded up
        ten_above = {(ten_above.m >> 1 | 1ULL << 63) + 1, ten.q + 1};
    const Approximation low = multiply(normalized(w), ten, false);
    const std::uint64_t below = rounded_bits(low.m, low.q + 63, false);
    const Approximation w_above = normalized(long_digits ? w + 1 : w);
    // Rounding never goes down as the value goes up: where both bounds round alike, so does
    // the value between them. Where not, the bound above of 10^power worked out on its own
    // lies closer still, and may round alike.
    const Approximation first_high = multiply(w_above, ten_above, true);
    std::uint64_t above = rounded_bits(first_high.m, first_high.q + 63, false);
    if (above != below) {
        const Approximation high = multiply(w_above, power_of_ten(power, true), true);
        above = rounded_bits(high.m, high.q + 63, false);
    }
    if (below == above)
        return from_bits(negative, below);
    // The bounds lie less than 2^-57 times the value apart (w + 1 is at most 1 + 10^-18
    // times w), far closer than two points where rounding changes (a unit in the last place
    // of a double is more than 2^-53 times it): they round to neighbours, and the value's
    // digits compared exactly with the point half-way between the two decide.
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
