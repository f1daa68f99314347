// The reader's rounding on its own, against MPFR: the double nearest to [-]0.DIGITS times
// 2^exponent or 10^exponent, plus a little more where sticky says that non-zero digits
// followed the ones kept.
#include "random_input.h"
#include "rounding.h"
#include "expected.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct HexCase {
    const char *name;
    const char *digits; // as kept: from the first non-zero digit, at most 32 of them
    std::int64_t exponent;
    bool sticky;
};

void PrintTo(const HexCase &c, std::ostream *os)
{
    *os << c.name;
}

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Exact in MPFR, the sticky tail as one bit far below the last digit, then rounded once to a
// double's 53 bits with its exponent range and subnormals.
double by_mpfr(bool negative, const HexCase &c)
{
    const std::string digits = c.digits;
    const long precision = 4 * static_cast<long>(digits.size()) + 64;
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_t exact;
    mpfr_init2(exact, precision);
    mpfr_set_str(exact, ("0." + digits).c_str(), 16, MPFR_RNDN); // exact: precision suffices
    if (c.sticky) {
        mpfr_t tail;
        mpfr_init2(tail, 2);
        mpfr_set_ui_2exp(tail, 1, -(precision - 2), MPFR_RNDN);
        mpfr_add(exact, exact, tail, MPFR_RNDN);
        mpfr_clear(tail);
    }
    mpfr_mul_2si(exact, exact, static_cast<long>(c.exponent), MPFR_RNDN);
    if (negative)
        mpfr_neg(exact, exact, MPFR_RNDN);

    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t rounded;
    mpfr_init2(rounded, 53);
    int rounding = mpfr_set(rounded, exact, MPFR_RNDN);
    rounding = mpfr_check_range(rounded, rounding, MPFR_RNDN);
    mpfr_subnormalize(rounded, rounding, MPFR_RNDN);
    double value = mpfr_get_d(rounded, MPFR_RNDN);
    mpfr_clear(rounded);
    mpfr_clear(exact);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    return value;
}

// 1 is 0x0.8 times 2^1; its last bit as a double is 2^-52, the half of it the 14th digit's 4.
// The least normal, 2^-1022, is 0x0.8 times 2^-1021; the least subnormal 2^-1074.
const HexCase cases[] = {
    {"tie_stays_even", "80000000000004", 1, false},
    {"tie_goes_up_to_even", "8000000000000c", 1, false},
    {"tie_broken_by_sticky", "80000000000004", 1, true},
    {"tie_broken_by_digit_past_the_sixteenth", "800000000000040000000000000001", 1, false},
    {"just_below_tie_goes_down", "80000000000003ffffffffffffffffff", 1, true},
    {"tie_up_carries_into_the_next_power", "fffffffffffffc", 1, false},
    {"leading_digit_of_one_bit_tie_stays_even", "10000000000000800000000000000000", 1, false},
    {"leading_digit_of_one_bit_tie_broken_by_last_kept_digit", "10000000000000800000000000000001", 1, false},
    {"largest_subnormal_exact", "fffffffffffff", -1022, false},
    {"largest_subnormal_half_up_into_least_normal", "fffffffffffff8", -1022, false},
    {"largest_subnormal_below_half_stays", "fffffffffffff7ffffffffffffffffff", -1022, true},
    {"subnormal_tie_up_to_even", "c", -1073, false},   // 1.5 times 2^-1074
    {"subnormal_tie_down_to_even", "a", -1072, false}, // 2.5 times 2^-1074
    {"half_least_subnormal_to_zero", "8", -1074, false},
    {"half_least_subnormal_with_sticky_up", "8", -1074, true},
    {"below_half_least_subnormal_to_zero", "ffffffffffffffffffffffffffffffff", -1075, true},
    {"quarter_least_subnormal_to_zero", "8", -1075, true},
    {"largest_finite", "fffffffffffff8", 1024, false},
    {"largest_finite_below_half_up_stays", "fffffffffffffbffffffffffffffffff", 1024, true},
    {"largest_finite_half_up_overflows", "fffffffffffffc", 1024, false},
    {"power_past_the_range_overflows", "8", 1025, false},
    {"saturated_exponent_overflows", "1", 100000000000000000LL, false},
    {"saturated_negative_exponent_underflows", "1", -100000000000000000LL, true},
    {"ordinary", "123456789abcdef0123456789ABCDEF0", 10, false},
};

class HexRounding : public testing::TestWithParam<HexCase> {};

TEST_P(HexRounding, AsMpfrRoundsIt)
{
    const HexCase &c = GetParam();
    const int count = static_cast<int>(std::strlen(c.digits));
    for (bool negative : {false, true}) {
        const double expected = by_mpfr(negative, c);
        const double ours = reader::hex_value(negative, c.digits, count, c.sticky, c.exponent);
        EXPECT_EQ(bits_of(expected), bits_of(ours))
            << (negative ? "-" : "") << "0x0." << c.digits << (c.sticky ? "(sticky)" : "") << "p" << c.exponent
            << ": MPFR " << std::hexfloat << expected << ", ours " << ours;
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, HexRounding, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<HexCase> &info) { return std::string(info.param.name); });

// What follows a decimal case's digits: nothing; a digit 1 kept after them; a non-zero tail
// past them (sticky); or, for a point just below, their last digit one less and a tail.
enum class Tail { none, digit, sticky, below };

struct DecimalCase {
    const char *name;
    // "DIGITSeN", the integer DIGITS times 10^N; or a hexadecimal "0x...p..." written out
    // exactly in decimal.
    const char *number;
    int width; // the digits padded with zeros to this many; they must not be more
    Tail tail;
};

void PrintTo(const DecimalCase &c, std::ostream *os)
{
    *os << c.name;
}

// The significant digits of the case, as the scan keeps them, and N of 0.DIGITS times 10^N.
std::string decimal_digits(const DecimalCase &c, long &exponent)
{
    std::string text = c.number;
    std::string digits;
    if (text.compare(0, 2, "0x") == 0) {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
        mpfr_t exact;
        mpfr_init2(exact, 256);
        mpfr_set_str(exact, text.c_str(), 0, MPFR_RNDN); // exact: at most 57 bits
        mpfr_exp_t power = 0;
        char *written = mpfr_get_str(nullptr, &power, 10, 1200, exact, MPFR_RNDN); // exact: 1075 digits at most
        digits = written;
        mpfr_free_str(written);
        mpfr_clear(exact);
        exponent = power;
    } else {
        const std::size_t e = text.find('e');
        digits = text.substr(0, e);
        exponent = static_cast<long>(digits.size()) + std::stol(text.substr(e + 1));
    }
    const std::size_t first = digits.find_first_not_of('0');
    exponent -= static_cast<long>(first);
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

const DecimalCase decimal_cases[] = {
    // Clinger's fast path and just past it: below 2^53 and 10^22, or not.
    {"fast_largest_integer", "9007199254740991e0", 0, Tail::none},
    {"fast_largest_integer_times_1e22", "9007199254740991e22", 0, Tail::none},
    {"fast_largest_integer_over_1e22", "9007199254740991e-22", 0, Tail::none},
    {"fast_one_over_1e22", "1e-22", 0, Tail::none},
    {"fast_three_tenths", "3e-1", 0, Tail::none}, // not 3 times the double nearest to 0.1
    {"fast_sticky_goes_exact", "9007199254740991e0", 0, Tail::sticky},
    {"exact_2_53_plus_1_tie_stays_even", "9007199254740993e0", 0, Tail::none},
    {"exact_2_53_plus_3_tie_goes_up_to_even", "9007199254740995e0", 0, Tail::none},
    {"exact_2_53_plus_1_tie_broken_by_sticky", "9007199254740993e0", 0, Tail::sticky},
    {"exact_1e23", "1e23", 0, Tail::none},
    {"exact_1_over_1e23", "1e-23", 0, Tail::none},
    {"exact_past_2_53_times_1e22", "9007199254740993e22", 0, Tail::none},
    {"exact_largest_integer_over_1e23", "9007199254740991e-23", 0, Tail::none},
    // Exact rounded to 64 bits and then to 53, these would be a unit in the last place off.
    {"twice_rounded_product", "7208084381580777e9", 0, Tail::none},
    {"twice_rounded_product_2", "943212608622681e12", 0, Tail::none},
    {"twice_rounded_product_3", "7714348543230362e20", 0, Tail::none},
    {"twice_rounded_quotient", "8670141294872617e-10", 0, Tail::none},
    {"twice_rounded_quotient_2", "574313702799447e-6", 0, Tail::none},
    {"twice_rounded_quotient_3", "2063086894140897e-17", 0, Tail::none},
    // Half-way points, ties to even, and just above and below them.
    {"tie_17_digits_stays_even", "18014398509481986e0", 17, Tail::none},
    {"tie_17_digits_broken_by_digit", "18014398509481986e0", 17, Tail::digit},
    {"tie_17_digits_broken_by_sticky", "18014398509481986e0", 17, Tail::sticky},
    // A tie half-way between two integers, past 2^52, broken by a digit after 90: the point's
    // fraction is one bit.
    {"tie_at_a_half_broken_by_a_digit_past_90", "61047310921029465e-1", 90, Tail::digit},
    {"tie_broken_below_the_top_64_bits", "1180591620717411434497e0", 0, Tail::none}, // 2^70 + 2^17 + 1
    // 2^200 + 2^147 + 1: the tie broken by the lowest limb alone.
    {"tie_broken_by_the_lowest_limb", "1606938044258990453947923680586147734807949174969684883144705e0", 0,
     Tail::none},
    {"tie_above_one_stays_even", "0x1.00000000000008p0", 0, Tail::none},
    {"tie_above_one_goes_up_to_even", "0x1.00000000000018p0", 0, Tail::none},
    {"just_below_tie_above_one", "0x1.00000000000018p0", 0, Tail::below},
    {"tie_above_one_broken_by_sticky", "0x1.00000000000008p0", 0, Tail::sticky},
    // A tenth below a 39-digit point near 2^129: the 128-bit product of its bound carries from
    // its lowest words.
    {"just_below_a_point_where_the_wide_product_carries", "6817299966711570272525401521206109143039e-1", 0,
     Tail::none},
    // Carries that only inputs built for them reach: into the top word of the 128-bit product
    // of the wide bounds (2^129 less a hair); out of the low word of the 38 digits, whose next
    // digits added carry; and a product of powers of five whose top word's upper half is 0.
    {"carry_into_the_wide_products_top_word", "680564733841876889100000000000000000000000001e-6", 0, Tail::none},
    {"carry_out_of_the_wide_digits_low_word", "92233720368547758081e22", 0, Tail::none},
    {"product_of_fives_top_half_zero", "1627933211152308353119669673419976884199999999999999999999e180", 0, Tail::none},
    // Within 2^-68 of a unit of a point, its 39 digits compared with the point moved up by one
    // bit within a limb.
    {"point_moved_one_bit_within_a_limb", "189288349786684563197264512385789746478e-308", 0, Tail::none},
    // 71 digits times 10^-381: the point times 5^381, the table's largest power of five, 5^378.
    {"point_times_the_largest_power_of_five", "10864618449744664581599483172820512062763027827542131073866029006665269e-381",
     0, Tail::none},
    // The longest half-way points, between subnormals: 767 and 768 digits, then the first
    // padded with zeros to the 800 digits kept.
    {"tie_767_digits", "0x1.0000000000002p-1024", 767, Tail::none},
    {"tie_767_digits_broken_by_digit", "0x1.0000000000002p-1024", 767, Tail::digit},
    {"tie_768_digits", "0x1.ffffffffffffdp-1023", 768, Tail::none},
    {"tie_768_digits_broken_by_digit", "0x1.ffffffffffffdp-1023", 768, Tail::digit},
    {"tie_768_digits_broken_by_sticky", "0x1.ffffffffffffdp-1023", 768, Tail::sticky},
    // The first 99 digits, eleven chunks of nine, of a 768-digit tie that goes up to even: the
    // value's digits end before the point's, below it, and it goes down.
    {"tie_768_digits_going_up_cut_to_99",
     "222507385850720014792611811421604362279723380990890091790382088107529337084971194416551498349063135e-406", 0,
     Tail::none},
    {"tie_799_digits", "0x1.0000000000002p-1024", 799, Tail::none},
    {"tie_799_digits_broken_by_800th", "0x1.0000000000002p-1024", 799, Tail::digit},
    {"tie_800_digits", "0x1.0000000000002p-1024", 800, Tail::none},
    {"tie_800_digits_broken_by_sticky", "0x1.0000000000002p-1024", 800, Tail::sticky},
    {"just_below_tie_800_digits", "0x1.0000000000002p-1024", 800, Tail::below},
    // Half the least subnormal (752 digits) ties to zero; the least normal, and the tie below it.
    {"half_least_subnormal_to_zero", "0x1p-1075", 752, Tail::none},
    {"half_least_subnormal_with_sticky_up", "0x1p-1075", 752, Tail::sticky},
    {"just_below_half_least_subnormal", "0x1p-1075", 752, Tail::below},
    {"least_subnormal", "5e-324", 0, Tail::none},
    {"least_subnormal_800_digits_with_sticky", "5e-324", 800, Tail::sticky},
    {"below_1_over_1e324_to_zero", "9e-325", 0, Tail::sticky},
    {"least_normal", "0x1p-1022", 0, Tail::none},
    {"tie_below_least_normal_up_into_it", "0x1.fffffffffffffp-1023", 0, Tail::none},
    {"just_below_tie_below_least_normal", "0x1.fffffffffffffp-1023", 0, Tail::below},
    // The largest finite double, the tie above it (309 digits), which overflows, and 10^309.
    {"largest_finite", "0x1.fffffffffffffp1023", 0, Tail::none},
    {"tie_above_largest_overflows", "0x1.fffffffffffff8p1023", 0, Tail::none},
    {"just_below_tie_above_largest", "0x1.fffffffffffff8p1023", 0, Tail::below},
    {"power_1e309_overflows", "1e309", 0, Tail::none},
    {"ordinary", "31415926535897932384626433832795e-31", 0, Tail::none},
};

class DecimalRounding : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalRounding, AsMpfrRoundsIt)
{
    const DecimalCase &c = GetParam();
    long exponent = 0;
    std::string digits = decimal_digits(c, exponent);
    ASSERT_LE(digits.size(), static_cast<std::size_t>(c.width > 0 ? c.width : reader::kept_decimal)) << c.number;
    if (c.tail == Tail::below)
        digits.back() = static_cast<char>(digits.back() - 1); // the last digit is not 0
    if (c.width > 0)
        digits.resize(static_cast<std::size_t>(c.width), '0');
    if (c.tail == Tail::digit)
        digits += '1';
    ASSERT_LE(digits.size(), static_cast<std::size_t>(reader::kept_decimal));
    const bool sticky = c.tail == Tail::sticky || c.tail == Tail::below;
    const std::string written = "0." + digits + (sticky ? "1" : "") + "e" + std::to_string(exponent);
    for (bool negative : {false, true}) {
        const double expected = correctly_rounded((negative ? "-" : "") + written);
        const double ours =
            reader::decimal_value(negative, digits.data(), static_cast<int>(digits.size()), sticky, exponent);
        EXPECT_EQ(bits_of(expected), bits_of(ours))
            << (negative ? "-" : "") << "0." << digits << (sticky ? "(sticky)" : "") << "e" << exponent << ": MPFR "
            << std::hexfloat << expected << ", ours " << ours;
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, DecimalRounding, testing::ValuesIn(decimal_cases),
                         [](const testing::TestParamInfo<DecimalCase> &info) { return std::string(info.param.name); });

// Generated half-way points whose rounding is decided by one detail of the exact path or of
// the scan: each is a tie that goes down to even, and the detail sends it up. Each row is
// checked against MPFR, and its tie alone as well, so that a row that stopped being a tie
// would be seen.

// x's decimal digits, as the scan keeps them, and N of 0.DIGITS times 10^N. x is exact in
// `significant` digits (400: an integer of 332 digits at most).
std::string integer_digits(mpfr_t x, long &exponent, std::size_t significant = 400)
{
    mpfr_exp_t power = 0;
    char *written = mpfr_get_str(nullptr, &power, 10, significant, x, MPFR_RNDN);
    std::string digits = written;
    mpfr_free_str(written);
    digits.erase(digits.find_last_not_of('0') + 1);
    exponent = power;
    return digits;
}

std::string written(const std::string &digits, bool sticky, long exponent)
{
    return "0." + digits + (sticky ? "1" : "") + "e" + std::to_string(exponent);
}

// Fast-path-sized ties: w times 10^k with w below 2^53 and k from 1 to 22, the product
// o times 2^(k+j) for an odd o of 54 bits, o = 5^k r. Kept as the scan keeps 800 digits
// followed by a non-zero tail: w then zeros, and sticky. The tail alone breaks the tie.
TEST(DecimalTies, FastPathSizedTieBrokenBySticky)
{
    random_input::Rng rng(34);
    int rows = 0;
    for (int k = 1; k <= 22; k++) {
        std::uint64_t five_k = 1;
        for (int i = 0; i < k; i++)
            five_k *= 5;
        const std::uint64_t least = ((1ULL << 53) + five_k - 1) / five_k;
        const std::uint64_t most = ((1ULL << 54) - 1) / five_k;
        for (int row = 0; row < 12; row++) {
            std::uint64_t r = least + rng() % (most - least + 1);
            // o = 5^k r is 1 mod 4 (5^k is), so that the double below the tie, (o - 1) / 2
            // units, is even and the tie goes down.
            r = r - r % 4 + 1;
            if (r < least)
                r += 4;
            if (r > most)
                continue;
            int j = 0;
            while ((r << (j + 1)) < 1ULL << 53 && rng() % 2 == 0)
                j++;
            const std::string w = std::to_string(r << j);
            long exponent = static_cast<long>(w.size()) + k;
            std::string digits = w;
            digits.erase(digits.find_last_not_of('0') + 1);
            std::string kept = digits;
            kept.resize(static_cast<std::size_t>(reader::kept_decimal), '0');
            const double tie = correctly_rounded(written(kept, false, exponent));
            const double expected = correctly_rounded(written(kept, true, exponent));
            ASSERT_NE(bits_of(tie), bits_of(expected)) << w << "e" << k << " is not a tie that goes down";
            const double ours = reader::decimal_value(false, kept.data(), reader::kept_decimal, true, exponent);
            EXPECT_EQ(bits_of(expected), bits_of(ours))
                << w << "e" << k << " and a tail: MPFR " << std::hexfloat << expected << ", ours " << ours;
            rows++;
        }
    }
    EXPECT_GT(rows, 200);
}

// Exact doubles k times 10^z, z from 16 to 22 and k times 5^z below 2^53, kept as the scan
// keeps them, k then zeros to 800 digits, followed by a non-zero tail: the tail lies far below
// the point half-way up, which the value's power of ten, larger than the point's power of
// two, must not move. Each row is checked against MPFR, and that the tail leaves it alone.
TEST(DecimalTies, ExactIntegerWithATailStaysDown)
{
    random_input::Rng rng(16);
    for (int z = 16; z <= 22; z++) {
        std::uint64_t five_z = 1;
        for (int i = 0; i < z; i++)
            five_z *= 5;
        const std::uint64_t most = ((1ULL << 53) - 1) / five_z;
        for (int row = 0; row < 12; row++) {
            const std::uint64_t k = row == 0 ? 1 : 1 + rng() % most;
            const std::string digits = std::to_string(k);
            std::string kept = digits;
            kept.resize(static_cast<std::size_t>(reader::kept_decimal), '0');
            const long exponent = static_cast<long>(digits.size()) + z;
            const double exact = correctly_rounded(written(kept, false, exponent));
            const double expected = correctly_rounded(written(kept, true, exponent));
            ASSERT_EQ(bits_of(exact), bits_of(expected)) << k << "e" << z << ": the tail moves it";
            const double ours = reader::decimal_value(false, kept.data(), reader::kept_decimal, true, exponent);
            EXPECT_EQ(bits_of(expected), bits_of(ours))
                << k << "e" << z << " and a tail: MPFR " << std::hexfloat << expected << ", ours " << ours;
        }
    }
}

// point = the half-way point above a random double d in [10^(decade - 1), 10^decade), exact
// in point's 2400 bits; next is the double above d. False where there is no such pair.
bool point_above_a_double(mpfr_t point, long decade, random_input::Rng &rng, double &next)
{
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_set_ui(point, 10, MPFR_RNDN);
    mpfr_pow_si(point, point, decade - 1, MPFR_RNDN);
    mpfr_mul_d(point, point, 1 + 8.9 * random_input::below(rng, 1000000) / 1e6, MPFR_RNDN);
    const double d = mpfr_get_d(point, MPFR_RNDN);
    next = std::nextafter(d, INFINITY);
    if (d == 0 || std::isinf(next))
        return false;
    mpfr_set_d(point, d, MPFR_RNDN);
    mpfr_add_d(point, point, next, MPFR_RNDN);
    mpfr_div_2ui(point, point, 1, MPFR_RNDN);
    return true;
}

// out = point / 10^power, rounded toward rnd, with ten (of point's precision) as room for
// 10^|power|, which is exact there: the quotient is exact where power < 0.
void over_power_of_ten(mpfr_t out, mpfr_t point, mpfr_t ten, long power, mpfr_rnd_t rnd)
{
    mpfr_ui_pow_ui(ten, 10, static_cast<unsigned long>(power < 0 ? -power : power), MPFR_RNDN);
    if (power >= 0)
        mpfr_div(out, point, ten, rnd);
    else
        mpfr_mul(out, point, ten, rnd);
}

// Nineteen or twenty digits u, the least times 10^P above a point p half-way between two doubles, for
// every P that they reach: u 10^P lies less than 10^P above p, within a unit of
// the 64th bit of p, so that only a true bound above of 10^P sends it up. A bound a tenth of
// a unit too low shows in one row in twenty or so: a hundred rows for each P.
TEST(DecimalTies, NineteenDigitsJustAboveAPoint)
{
    random_input::Rng rng(19);
    mpfr_t ten, point, x;
    mpfr_inits2(2400, ten, point, x, static_cast<mpfr_ptr>(nullptr));
    for (int length = 19; length <= 20; length++)
    for (long power = -342; power <= 309 - length; power++) {
        for (int row = 0; row < 100; row++) {
            // A double d in [10^(P + length - 1), 10^(P + length)), and the point above it.
            double next = 0;
            if (!point_above_a_double(point, power + length, rng, next))
                continue;
            over_power_of_ten(x, point, ten, power, MPFR_RNDU); // where inexact, far from an integer
            const bool tie = mpfr_integer_p(x) != 0;
            mpfr_ceil(x, x);
            mpfr_exp_t written_length = 0;
            char *text = mpfr_get_str(nullptr, &written_length, 10, static_cast<std::size_t>(length), x, MPFR_RNDN);
            const std::string digits = text;
            mpfr_free_str(text);
            if (written_length != length)
                continue;
            const long exponent = power + length;
            const std::string number = written(digits, false, exponent);
            const double expected = correctly_rounded(number);
            ASSERT_TRUE(tie || bits_of(expected) == bits_of(next)) << number << " is not above the point";
            const double ours = reader::decimal_value(false, digits.data(), length, false, exponent);
            EXPECT_EQ(bits_of(expected), bits_of(ours)) << number << ": MPFR " << std::hexfloat << expected << ", ours " << ours;
        }
    }
    mpfr_clears(ten, point, x, static_cast<mpfr_ptr>(nullptr));
}

// Integers T 2^low + 2^p, T of 64 bits ending in a tie that goes down (its 12 last bits
// 010000000000), and the one bit below them, at p < low, what breaks it: every position of
// the split within a limb (low from 33 to 960), the bit just below the split, in the limb of
// the split, and in a limb between it and the lowest.
TEST(DecimalTies, IntegerTieBrokenByOneLowBit)
{
    random_input::Rng rng(1075);
    mpfr_t x, bit;
    mpfr_init2(x, 1100);
    mpfr_init2(bit, 2);
    for (int low = 33; low <= 960; low++) {
        const int i = low / 32; // the limb of the split
        std::vector<int> positions = {low - 1};
        if (low % 32 != 0)
            positions.push_back(32 * i + random_input::below(rng, low % 32));
        if (i >= 2)
            positions.push_back(32 + random_input::below(rng, 32 * (i - 1)));
        positions.push_back(random_input::below(rng, 32));
        for (int p : positions) {
            const std::uint64_t top = (rng() | 1ULL << 63) & ~0xfffULL;
            // correctly_rounded() leaves MPFR with a double's exponent range.
            mpfr_set_emin(mpfr_get_emin_min());
            mpfr_set_emax(mpfr_get_emax_max());
            mpfr_set_uj(x, top | 0x400, MPFR_RNDN);
            mpfr_mul_2si(x, x, low, MPFR_RNDN);
            long exponent = 0;
            const std::string tie_digits = integer_digits(x, exponent);
            const double tie = correctly_rounded(written(tie_digits, false, exponent));
            mpfr_set_emin(mpfr_get_emin_min());
            mpfr_set_emax(mpfr_get_emax_max());
            mpfr_set_ui_2exp(bit, 1, p, MPFR_RNDN);
            mpfr_add(x, x, bit, MPFR_RNDN); // exact: 1100 bits hold it
            const std::string digits = integer_digits(x, exponent);
            const double expected = correctly_rounded(written(digits, false, exponent));
            ASSERT_NE(bits_of(tie), bits_of(expected)) << digits << " is not a tie broken by 2^" << p;
            const double ours =
                reader::decimal_value(false, digits.data(), static_cast<int>(digits.size()), false, exponent);
            EXPECT_EQ(bits_of(expected), bits_of(ours)) << "the tie at 2^" << low << " broken by 2^" << p << ": "
                                                        << digits << ": MPFR " << std::hexfloat << expected
                                                        << ", ours " << ours;
        }
    }
    mpfr_clear(bit);
    mpfr_clear(x);
}

// Ties between subnormals, (2M + 1) times 2^-1075 for M of every length from 1 to 52 bits,
// so that the point spans one limb or two, its top one as small as 1: the tie goes down to
// even, a digit past it sends it up, and so does a tail past the 800 digits kept.
TEST(DecimalTies, SubnormalTieOfEveryLength)
{
    random_input::Rng rng(1074);
    mpfr_t x;
    mpfr_init2(x, 64);
    for (int bits = 1; bits <= 52; bits++) {
        for (int row = 0; row < 4; row++) {
            // M even, from 2^(bits - 1) on; for one bit, M = 0 and the tie is 2^-1075 itself.
            const std::uint64_t m = bits == 1 ? 0 : ((1ULL << (bits - 1)) | (rng() & ((1ULL << (bits - 1)) - 1))) & ~1ULL;
            // correctly_rounded() leaves MPFR with a double's exponent range.
            mpfr_set_emin(mpfr_get_emin_min());
            mpfr_set_emax(mpfr_get_emax_max());
            mpfr_set_uj_2exp(x, 2 * m + 1, -1075, MPFR_RNDN); // exact: 54 bits at most
            long exponent = 0;
            const std::string digits = integer_digits(x, exponent, 800); // exact: 768 digits at most
            const double tie = correctly_rounded(written(digits, false, exponent));
            const std::string kept = digits + std::string(reader::kept_decimal - digits.size(), '0');
            struct Form {
                std::string digits;
                bool sticky;
            };
            const Form forms[] = {{digits, false}, {digits + "1", false}, {kept, true}};
            for (const Form &f : forms) {
                const double expected = correctly_rounded(written(f.digits, f.sticky, exponent));
                if (&f != &forms[0]) {
                    ASSERT_NE(bits_of(tie), bits_of(expected)) << digits << " is not a tie that goes down";
                }
                const double ours = reader::decimal_value(false, f.digits.data(), static_cast<int>(f.digits.size()),
                                                          f.sticky, exponent);
                EXPECT_EQ(bits_of(expected), bits_of(ours))
                    << "the tie above " << m << " times 2^-1074" << (f.sticky ? ", a tail past it" : "") << ": MPFR "
                    << std::hexfloat << expected << ", ours " << ours;
            }
        }
    }
    mpfr_clear(x);
}

// The digits of odd times 2^power as the scan keeps them, and N of 0.DIGITS times 10^N.
std::string dyadic_digits(std::uint64_t odd, long power, long &exponent)
{
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_t x;
    mpfr_init2(x, 64);
    mpfr_set_uj_2exp(x, odd, power, MPFR_RNDN); // exact: 64 bits
    const std::string digits = integer_digits(x, exponent); // exact: at most 400 digits here
    mpfr_clear(x);
    return digits;
}

// Exact ties at every power of two that a tie's last bit reaches, 2^-1075 to 2^970, written
// out in full, so that the point's last bit falls at every place within a 32-bit limb and its
// fraction or integer fills every number of limbs: each goes to the even neighbour, down or
// up as its mantissa is even or odd. A third tie at each power is the odd H whose
// product with 5^p ends in the 32 bits 1, where the comparison scales a point below 10^-p by
// 5^p (p = 0 from 1 on, so 2^21 + 2^-32 among them): its lowest limb is then the least it can
// be.
TEST(DecimalTies, ExactTieAtEveryPowerOfTwo)
{
    random_input::Rng rng(2097152);
    mpfr_t x;
    mpfr_init2(x, 64);
    for (long t = -1075; t <= 970; t++) {
        for (int row = 0; row < 3; row++) {
            // The double below the tie, M times 2^(t + 1): subnormal or normal at the least
            // unit, normal above it.
            const std::uint64_t top = t == -1075 ? rng() % (1ULL << 53) : (1ULL << 52) | (rng() % (1ULL << 52));
            std::uint64_t m = (top & ~1ULL) | (row == 1 ? 1 : 0);
            long exponent = 0;
            std::string digits;
            mpfr_set_emin(mpfr_get_emin_min());
            mpfr_set_emax(mpfr_get_emax_max());
            for (int pass = 0; pass < 2; pass++) {
                mpfr_set_uj_2exp(x, 2 * m + 1, t, MPFR_RNDN); // exact: 54 bits
                digits = integer_digits(x, exponent, 800);    // exact: 768 digits at most
                if (row < 2 || pass == 1)
                    break;
                // H = 2M + 1 with H 5^p = 1 modulo 2^32: H the inverse of 5^p, by Newton's iteration.
                std::uint32_t five = 1;
                for (long i = 0; i < -exponent; i++)
                    five *= 5;
                std::uint32_t inverse = 1;
                for (int i = 0; i < 5; i++)
                    inverse *= 2 - five * inverse;
                m = (m & ~0xffffffffULL) | (inverse >> 1); // 2M + 1 now ends in inverse
            }
            const double expected = correctly_rounded(written(digits, false, exponent));
            const std::uint64_t even = m + (m & 1);
            const double tie_to = std::ldexp(static_cast<double>(even), static_cast<int>(t + 1));
            ASSERT_EQ(bits_of(tie_to), bits_of(expected)) << digits << "e" << exponent << " is not a tie to " << tie_to;
            const double ours =
                reader::decimal_value(false, digits.data(), static_cast<int>(digits.size()), false, exponent);
            EXPECT_EQ(bits_of(expected), bits_of(ours)) << "the tie above " << m << " times 2^" << t + 1 << ": MPFR "
                                                        << std::hexfloat << expected << ", ours " << ours;
        }
    }
    mpfr_clear(x);
}

// Ties just above 2^b, 2^b (1 + 2^-k) plus half a unit in the last place, for whole parts of
// 1 to 53 bits and every k: the fraction's first bits are zeros, so many at the last k. A
// digit past the tie sends it up, next to it or far enough past it that only the exact
// comparison tells.
TEST(DecimalTies, TieJustAboveAPowerOfTwo)
{
    for (int b = 0; b <= 52; b += 4) {
        for (int k = 1; k <= 51; k++) {
            // The double's mantissa 2^52 + 2^(52 - k), even; the tie one half above it.
            const std::uint64_t odd = 2 * ((1ULL << 52) + (1ULL << (52 - k))) + 1;
            long exponent = 0;
            const std::string digits = dyadic_digits(odd, b - 53, exponent);
            const double tie = correctly_rounded(written(digits, false, exponent));
            const double expected = correctly_rounded(written(digits + "1", false, exponent));
            ASSERT_NE(bits_of(tie), bits_of(expected)) << digits << " is not a tie that goes down";
            for (const std::string &d : {digits, digits + "1", digits + std::string(30, '0') + "1"}) {
                const double want = correctly_rounded(written(d, false, exponent));
                const double ours = reader::decimal_value(false, d.data(), static_cast<int>(d.size()), false, exponent);
                EXPECT_EQ(bits_of(want), bits_of(ours)) << "0." << d << "e" << exponent << ": MPFR " << std::hexfloat
                                                         << want << ", ours " << ours;
            }
        }
    }
}

// Ties in [1, 2), 1 + F 2^-53, whose fraction after t blocks of nine digits read out (t of 1
// and 2) is below 2^-31: F 10^(9t) is then T 2^(9t) modulo 2^53, for an odd T just past
// 2^(21 - 9t), so that the rest of the fraction has a top limb of 1. A digit far past the
// tie sends it up.
TEST(DecimalTies, TieWhoseFractionRunsIntoZeros)
{
    random_input::Rng rng(9);
    int rows = 0;
    for (int t = 1; t <= 2; t++) {
        const int bits = 53 - 9 * t; // F 5^(9t) is T modulo 2^bits
        const std::uint64_t mask = (1ULL << bits) - 1;
        std::uint64_t five = 1;
        for (int i = 0; i < 9 * t; i++)
            five *= 5;
        std::uint64_t inverse = 1; // of 5^(9t) modulo 2^64, by Newton's iteration
        for (int i = 0; i < 6; i++)
            inverse *= 2 - five * inverse;
        for (std::uint64_t target = (1ULL << (21 - 9 * t)) + 1; target < 1ULL << (22 - 9 * t); target += 2) {
            std::uint64_t f = (target * inverse & mask) | (rng() << bits & ((1ULL << 53) - 1));
            if (f % 4 != 1) // the double below the tie, (2^53 + F - 1) / 2 units, is even
                continue;
            long exponent = 0;
            const std::string digits = dyadic_digits((1ULL << 53) + f, -53, exponent);
            const std::string above = digits + std::string(30, '0') + "1";
            const double tie = correctly_rounded(written(digits, false, exponent));
            const double up = correctly_rounded(written(above, false, exponent));
            ASSERT_NE(bits_of(tie), bits_of(up)) << digits << " is not a tie that goes down";
            for (const std::string &d : {digits, above}) {
                const double ours = reader::decimal_value(false, d.data(), static_cast<int>(d.size()), false, exponent);
                EXPECT_EQ(bits_of(correctly_rounded(written(d, false, exponent))), bits_of(ours)) << "0." << d << "e" << exponent;
            }
            rows++;
        }
    }
    EXPECT_GT(rows, 500);
}

// Integer ties of at most 20 digits, (2m + 1) 2^(j - 1), approached within a unit of their
// 800th digit: just below (the tie less one, then nines to 800 digits, and a tail), which
// goes down with the tie, and just above (zeros to 800 digits, and a tail), which goes up.
TEST(DecimalTies, ShortIntegerTieApproachedFromBothSides)
{
    random_input::Rng rng(54);
    for (int j = 1; j <= 11; j++) {
        for (int row = 0; row < 20; row++) {
            const std::uint64_t m = ((1ULL << 52) | (rng() & ((1ULL << 52) - 1))) & ~1ULL; // even
            long exponent = 0;
            const std::string digits = dyadic_digits(2 * m + 1, j - 1, exponent);
            std::string below = std::to_string(std::stoull(digits) - 1);
            if (below.size() < digits.size()) // the tie was a power of ten: one digit fewer
                continue;
            below.resize(static_cast<std::size_t>(reader::kept_decimal), '9');
            std::string above = digits;
            above.resize(static_cast<std::size_t>(reader::kept_decimal), '0');
            const double tie = correctly_rounded(written(digits, false, exponent));
            const double up = correctly_rounded(written(above, true, exponent));
            ASSERT_NE(bits_of(tie), bits_of(up)) << digits << " is not a tie that goes down";
            for (const std::string *d : {&below, &above}) {
                const double want = correctly_rounded(written(*d, true, exponent));
                const double ours = reader::decimal_value(false, d->data(), reader::kept_decimal, true, exponent);
                EXPECT_EQ(bits_of(want), bits_of(ours)) << (d == &below ? "just below " : "just above ") << digits
                                                         << ": MPFR " << std::hexfloat << want << ", ours " << ours;
            }
        }
    }
}

// Half-way points next to a double in every decade of the range, 10^-323 to 10^308, each
// written to 19, 16, 12 and 1 significant digits, rounded down and up: the first lie within
// a unit of their last digit of the point, so the bounds of the power of ten they are read
// with must be right to their last bits to round them as MPFR does; the shorter ones reach
// the powers up to 308.
TEST(DecimalPowers, PointsOfEveryDecadeWrittenShort)
{
    random_input::Rng rng(308);
    mpfr_t x;
    mpfr_init2(x, 64);
    for (long decade = -323; decade <= 308; decade++) {
        for (int row = 0; row < 3; row++) {
            // A double in [10^decade, 10^(decade + 1)), and the point half a unit above it.
            mpfr_set_emin(mpfr_get_emin_min());
            mpfr_set_emax(mpfr_get_emax_max());
            const std::string start = "0." + std::to_string(1 + random_input::below(rng, 9)) +
                                      random_input::digits(rng, 18) + "e" + std::to_string(decade + 1);
            const double near = correctly_rounded(start);
            if (near == 0 || near > 1.7e308)
                continue;
            int exponent2 = 0;
            std::frexp(near, &exponent2);
            const long unit = exponent2 - 53 < -1074 ? -1074 : exponent2 - 53;
            mpfr_set_emin(mpfr_get_emin_min());
            mpfr_set_emax(mpfr_get_emax_max());
            mpfr_set_d(x, near, MPFR_RNDN);
            mpfr_t half;
            mpfr_init2(half, 2);
            mpfr_set_ui_2exp(half, 1, unit - 1, MPFR_RNDN);
            mpfr_add(x, x, half, MPFR_RNDN); // exact: 64 bits hold it
            mpfr_clear(half);
            for (int width : {19, 16, 12, 1}) {
                for (mpfr_rnd_t direction : {MPFR_RNDD, MPFR_RNDU}) {
                    mpfr_exp_t power = 0;
                    char *text = mpfr_get_str(nullptr, &power, 10, static_cast<std::size_t>(width), x, direction);
                    std::string digits = text;
                    mpfr_free_str(text);
                    digits.erase(digits.find_last_not_of('0') + 1);
                    const std::string number = written(digits, false, static_cast<long>(power));
                    const double expected = correctly_rounded(number);
                    const double ours =
                        reader::decimal_value(false, digits.data(), static_cast<int>(digits.size()), false, power);
                    EXPECT_EQ(bits_of(expected), bits_of(ours))
                        << number << ": MPFR " << std::hexfloat << expected << ", ours " << ours;
                }
            }
        }
    }
    mpfr_clear(x);
}

// m, a bound in 128 bits (high word first), plus units of its last place, times 2^q, against
// 10^power, exactly: below 0, 0 or above 0 as it is below, at or above it.
int against_power_of_ten(const std::uint64_t m[2], long units, long q, long power)
{
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_t bound, ten;
    mpfr_inits2(2000, bound, ten, static_cast<mpfr_ptr>(nullptr)); // every step below exact
    mpfr_set_uj_2exp(bound, m[0], 64, MPFR_RNDN);
    mpfr_set_uj(ten, m[1], MPFR_RNDN);
    mpfr_add(bound, bound, ten, MPFR_RNDN);
    mpfr_add_si(bound, bound, units, MPFR_RNDN);
    mpfr_mul_2si(bound, bound, q, MPFR_RNDN);
    mpfr_ui_pow_ui(ten, 10, static_cast<unsigned long>(power < 0 ? -power : power), MPFR_RNDN); // 5^361: 839 bits
    int order = 0;
    if (power >= 0) {
        order = mpfr_cmp(bound, ten);
    } else {
        mpfr_mul(bound, bound, ten, MPFR_RNDN);
        order = mpfr_cmp_ui(bound, 1);
    }
    mpfr_clears(bound, ten, static_cast<mpfr_ptr>(nullptr));
    return order;
}

// The bounds of 10^P that decimal_value works with, for every P it reads them for, against
// 10^P itself. The 128-bit bound of 10^(27k), the table's entry as it is, is its floor: not
// above it and less than a unit below; for the other powers, a product with an exact 10^r,
// less than wide_power_deficit units below. The first bound, in 64 bits, is not above 10^P, and
// the bound above taken from it, power_bounds_gap units higher, not below. An entry moved one unit
// either way fails. The loop starts at the table's first entry, 10^-378, which no power below
// -361 reads but which the rest lean on.
TEST(DecimalPowers, TableAndBoundsAgainstMpfr)
{
    for (long power = -378; power <= 308; power++) {
        const reader::PowerBounds b = reader::power_of_ten_bounds(static_cast<int>(power));
        const long slack = power % 27 == 0 ? 1 : reader::wide_power_deficit;
        EXPECT_LE(against_power_of_ten(b.wide_m, 0, b.wide_q, power), 0) << "the bound of 10^" << power << " is above it";
        EXPECT_GT(against_power_of_ten(b.wide_m, slack, b.wide_q, power), 0)
            << "the bound of 10^" << power << " is " << slack << " units or more below it";
        const std::uint64_t first[2] = {0, b.first_m};
        EXPECT_LE(against_power_of_ten(first, 0, b.first_q, power), 0) << "the first bound of 10^" << power << " is above it";
        EXPECT_GE(against_power_of_ten(first, static_cast<long>(reader::power_bounds_gap), b.first_q, power), 0)
            << "the first bound of 10^" << power << " is more than power_bounds_gap units below it";
    }
}

// Near a half-way point p at each step of the table, 10^(27k) and 10^(27k + r) for a random r,
// from both sides: the integers just below and just above p over 10^P, of 19 digits (read
// with the 64-bit bounds) and of up to 38 (read with the 128-bit ones), and the one below with
// zeros and a non-zero digit past the 38th, which lies closer still. Only bounds right to their
// last units round all of them as MPFR does.
TEST(DecimalPowers, NearAPointAtEachStep)
{
    random_input::Rng rng(27);
    mpfr_t point, ten, w;
    mpfr_inits2(2400, point, ten, w, static_cast<mpfr_ptr>(nullptr));
    for (long k = -14; k <= 11; k++) {
        for (long power : {27 * k, 27 * k + 1 + random_input::below(rng, 26)}) {
            for (long length : {19L, 38L}) {
                // w times 10^P must lie within the range of doubles.
                const long digits_used = std::min(length, 308 - power);
                if (digits_used < 1 || power + digits_used < -322)
                    continue;
                for (int row = 0; row < 20; row++) {
                    // A double d in [10^(P + digits - 1), 10^(P + digits)), and the point above it.
                    double next = 0;
                    if (!point_above_a_double(point, power + digits_used, rng, next))
                        continue;
                    for (mpfr_rnd_t side : {MPFR_RNDD, MPFR_RNDU}) {
                        // w = p / 10^P rounded to an integer toward the side.
                        over_power_of_ten(w, point, ten, power, side);
                        mpfr_rint(w, w, side);
                        mpfr_exp_t written_length = 0;
                        char *text = mpfr_get_str(nullptr, &written_length, 10, 0, w, MPFR_RNDN);
                        std::string digits = text;
                        mpfr_free_str(text);
                        if (written_length > 38)
                            continue;
                        digits.resize(static_cast<std::size_t>(written_length));
                        std::vector<std::string> forms = {digits};
                        if (side == MPFR_RNDD)
                            forms.push_back(digits + std::string(static_cast<std::size_t>(40 - written_length), '0') + "1");
                        for (std::string form : forms) {
                            const long exponent = power + written_length;
                            form.erase(form.find_last_not_of('0') + 1);
                            const std::string number = written(form, false, exponent);
                            const double expected = correctly_rounded(number);
                            const double ours = reader::decimal_value(false, form.data(), static_cast<int>(form.size()),
                                                                      false, exponent);
                            EXPECT_EQ(bits_of(expected), bits_of(ours))
                                << number << ": MPFR " << std::hexfloat << expected << ", ours " << ours;
                        }
                    }
                }
            }
        }
    }
    mpfr_clears(point, ten, w, static_cast<mpfr_ptr>(nullptr));
}

double read_by_our_reader(const std::string &text)
{
    std::string copy = text;
    std::FILE *in = fmemopen(&copy[0], copy.size(), "r");
    double value = 0;
    const bool stored = in != nullptr && read_real(in, &value);
    if (in != nullptr)
        std::fclose(in);
    EXPECT_TRUE(stored) << text;
    return value;
}

// Ties of 17, 767 and 768 decimal digits and of 14 hexadecimal ones, padded with zeros past
// the digits kept, then a tail of zeros, one non-zero digit and more zeros, the point now
// and then among them: read from a stream, so that the scan's sticky digit decides.
TEST(DecimalTies, TieBrokenByATailThatEndsInZeros)
{
    struct Tie {
        const char *number; // as decimal_digits() reads it
        bool hex;
    };
    const Tie ties[] = {
        {"18014398509481986e0", false},     // 2^54 + 2
        {"0x1.0000000000002p-1024", false}, // 767 digits
        {"0x1.ffffffffffffdp-1023", false}, // 768 digits
        {"0x1.00000000000008p0", true},
        {"0x1.0000000000001p-1023", true}, // a subnormal tie
    };
    random_input::Rng rng(800);
    for (const Tie &t : ties) {
        for (int row = 0; row < 60; row++) {
            std::string all;
            long exponent = 0;
            const char *nonzero = t.hex ? "123456789abcdefABCDEF" : "123456789";
            if (t.hex) {
                // 0x0.DIGITS times 2^exponent: the tie's hexadecimal digits from its first.
                const std::string text = t.number;
                const std::size_t p = text.find('p');
                all = text.substr(2, 1) + text.substr(4, p - 4);
                exponent = std::stol(text.substr(p + 1)) + 4;
                all.resize(static_cast<std::size_t>(reader::kept_hex) + random_input::below(rng, 3), '0');
            } else {
                const DecimalCase c{"", t.number, 0, Tail::none};
                all = decimal_digits(c, exponent);
                all.resize(static_cast<std::size_t>(reader::kept_decimal) + random_input::below(rng, 3), '0');
            }
            const std::string tie = all;
            all += std::string(static_cast<std::size_t>(random_input::below(rng, 40)), '0');
            all += random_input::pick(rng, nonzero);
            all += std::string(static_cast<std::size_t>(1 + random_input::below(rng, 40)), '0');
            // The point after `at` digits: the power moves with it, in digits of 4 bits for hex.
            const int at = random_input::chance(rng, 50) ? 1 : random_input::below(rng, static_cast<int>(all.size()) + 1);
            const long power = exponent - at * (t.hex ? 4 : 1);
            auto spelled = [&](const std::string &digits) {
                std::string text = t.hex ? "0x" : "";
                const std::size_t point = static_cast<std::size_t>(at) < digits.size() ? at : digits.size();
                text += digits.substr(0, point) + "." + digits.substr(point);
                return text + (t.hex ? "p" : "e") + std::to_string(power);
            };
            const std::string text = spelled(all);
            const double expected = correctly_rounded(text);
            ASSERT_NE(bits_of(correctly_rounded(spelled(tie))), bits_of(expected)) << text << " breaks no tie";
            const double ours = read_by_our_reader(text);
            EXPECT_EQ(bits_of(expected), bits_of(ours))
                << text << ": MPFR " << std::hexfloat << expected << ", ours " << ours;
        }
    }
}

} // namespace
