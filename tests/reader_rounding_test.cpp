// The reader's hexadecimal rounding on its own, against MPFR: the double nearest to
// [-]0.DIGITS times 2^exponent, plus a little more where sticky says that non-zero digits
// followed the ones kept.
#include "reader.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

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

} // namespace
