#include "driver.h"
#include "random_input.h"

#include <cmath>
#include <cstdio>
#include <string>

using driver::Case;

namespace {

const std::string prompts = "enter x1: enter x2: enter y1: enter y2: ";

std::string results(const char *slope, const char *mid_x, const char *mid_y, const char *distance)
{
    return prompts + "the slope is " + slope + " \nthe mid-point of x is:" + mid_x + " \nthe mid-point of y is: " +
           mid_y + "\nthe distane of the line is :" + distance;
}

const std::string worked_example = results("1.333333", "2.500000", "4.000000", "5.000000");
const std::string nan = driver::nan_printed();

const Case cases[] = {
    {"worked_example", "1\n4\n2\n6\n", worked_example, "\n"},
    {"four_answers_on_one_line", "1 4 2 6\n", worked_example},
    {"points_exchanged", "4\n1\n6\n2\n", worked_example},
    {"vertical_upward_slope_is_inf", "1\n1\n5\n2\n", results("inf", "1.000000", "3.500000", "3.000000")},
    {"vertical_downward_slope_is_minus_inf", "1\n1\n2\n5\n", results("-inf", "1.000000", "3.500000", "3.000000")},
    {"same_point_twice_slope_is_nan", "2\n2\n3\n3\n", results(nan.c_str(), "2.000000", "3.000000", "0.000000")},
    {"horizontal_slope_is_plus_zero", "5\n1\n2\n2\n", results("0.000000", "3.000000", "2.000000", "4.000000")},
    {"horizontal_slope_is_minus_zero", "1\n5\n2\n2\n", results("-0.000000", "3.000000", "2.000000", "4.000000")},
    {"sum_of_squares_overflows_to_inf", "0\n1e200\n0\n0\n",
     results("-0.000000", driver::fixed(5e199).c_str(), "0.000000", "inf")},
    // The sum is formed before it is halved: halving each coordinate first would keep it finite.
    {"mid_point_sum_overflows_to_inf", "1.7976931348623157e308\n1.7976931348623157e308\n1\n0\n",
     results("inf", "inf", "0.500000", "1.000000")},
    {"scanf_spellings_hex_inf_exponent", "0x10\n-2.5e1\n+INF\n0\n", results("inf", "-4.500000", "inf", "inf")},
    // Answers that a C runtime's strtod has read wrong: each must give the nearest double.
    {"decimal_just_below_an_eighth", "0.12499999999999999306110609609277\n0\n0\n0\n",
     results("0.000000", "0.062500", "0.000000", "0.125000")},
    {"long_decimal_near_the_least_normal", "-28480945388892176122544912089865830656980e-346\n0\n0\n0\n",
     results("-0.000000", "-0.000000", "0.000000", "0.000000")},
    {"sixteen_digits_just_below_a_power_of_two", "9.850501549098619e+114\n0\n0\n0\n",
     results("0.000000", driver::fixed(9.850501549098619e+114 / 2).c_str(), "0.000000",
             driver::fixed(9.850501549098619e+114).c_str())},
    {"negative_values_and_fractions", "-1.5\n2.5\n-3\n1\n", results("1.000000", "0.500000", "-1.000000", "5.656854")},
    // A failed read keeps 0.0 and every later read fails on the same characters.
    {"non_numeric_second_answer", "1\nabc\n2\n6\n", results("0.000000", "0.500000", "0.000000", "1.000000"),
     "abc\n2\n6\n"},
    {"trailing_junk_stops_later_reads", "3x\n4\n5\n6\n", results("0.000000", "1.500000", "0.000000", "3.000000"),
     "x\n4\n5\n6\n"},
    // A read that fails inside a number has consumed its start; the next read begins behind it.
    {"lone_minus_consumed_then_next_reads", "-\n5\n2\n6\n", results("0.800000", "2.500000", "4.000000", "6.403124"),
     "\n"},
    // An exponent or a hexadecimal point that no digit follows only begins a number: the read
    // fails with it consumed, and the next answer is read from the newline on.
    {"exponent_without_digits_fails_then_next_reads", "1e\n4\n2\n6\n",
     results("1.000000", "2.000000", "4.000000", "5.656854"), "\n"},
    {"hex_exponent_without_digits_fails_then_next_reads", "0x1p\n4\n2\n6\n",
     results("1.000000", "2.000000", "4.000000", "5.656854"), "\n"},
    // Read as -0, "-0x." would make dx -0 and the slope -inf.
    {"hex_point_without_digits_fails", "-0x.\n0\n1\n0\n", results("inf", "0.000000", "0.500000", "1.000000"), "\n"},
    // The C standard's own example: "100e" begins a number and is not one, so the read fails, and
    // every later read fails on the "r".
    {"standard_example_100ergs_fails", "100ergs\n4\n2\n6\n",
     results(nan.c_str(), "0.000000", "0.000000", "0.000000"), "rgs\n4\n2\n6\n"},
    {"infinity_misspelt_consumes_the_mismatch", "infinx 4\n2\n6\n",
     results("1.000000", "2.000000", "4.000000", "5.656854"), "\n"},
    {"hex_prefix_alone_fails", "0x\n4\n2\n6\n", results("1.000000", "2.000000", "4.000000", "5.656854"), "\n"},
    // "nan(...)" is read through its ")", and the next answer after it. A NaN read from the
    // input is positive, and so is all that it makes here on every target: soft-float ARM
    // (armel) prints -nan for x2 - x1 where x2 is the NaN, so the NaN is x1.
    {"nan_with_parentheses_read_then_next_reads", "nan(1)\n4\n2\n6\n", results("nan", "nan", "4.000000", "nan"),
     "\n"},
    // Not closed, it fails, consuming the space that cannot continue it.
    {"nan_parenthesis_not_closed_fails", "nan(1 4\n2\n6\n", results("1.000000", "2.000000", "4.000000", "5.656854"),
     "\n"},
    {"end_of_input_after_one_answer", "3\n", results("0.000000", "1.500000", "0.000000", "3.000000")},
    {"end_of_input_at_once", "", results(nan.c_str(), "0.000000", "0.000000", "0.000000")},
    {"no_newline_anywhere", "1 4 2 6", worked_example},
};

class SegmentTable : public testing::TestWithParam<Case> {};

TEST_P(SegmentTable, GivesExactOutput)
{
    EXPECT_TRUE(driver::gives("segment", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentTable, testing::ValuesIn(cases), driver::case_name);

TEST(SegmentConversation, EachPromptArrivesBeforeTheProgramWaits)
{
    EXPECT_TRUE(driver::converses("segment", {{"enter x1: ", "1\n"},
                                              {"enter x2: ", "4\n"},
                                              {"enter y1: ", "2\n"},
                                              {"enter y2: ", "6\n"},
                                              {worked_example.substr(prompts.size()), ""}}));
    // A "nan(1)" read whole and a failed "1e" leave nothing behind: each next prompt waits.
    // The NaN is x1, as in the table, for the sign that every target prints.
    EXPECT_TRUE(driver::converses("segment", {{"enter x1: ", "nan(1)\n"},
                                              {"enter x2: ", "1e\n"},
                                              {"enter y1: ", "2\n"},
                                              {"enter y2: ", "6\n"},
                                              {results("nan", "nan", "4.000000", "nan").substr(prompts.size()), ""}}));
}

class SegmentRandom : public testing::TestWithParam<int> {};

TEST_P(SegmentRandom, ResultsFollowFromTheAnswers)
{
    using random_input::printed_as;
    const std::vector<std::string> pieces = {prompts + "the slope is ", " \nthe mid-point of x is:",
                                             " \nthe mid-point of y is: ", "\nthe distane of the line is :", ""};
    std::vector<std::string> written_pieces;
    for (const std::string &piece : pieces)
        written_pieces.push_back(driver::as_written(piece));
    int failures = 0;
    for (std::uint64_t seed : random_input::seeds(GetParam(), 8, 2400)) {
        random_input::Rng rng(seed);
        random_input::RealAnswers answers = random_input::real_answers(rng, 4);
        driver::Result r = driver::run("segment", answers.text);
        auto printed = random_input::split_fixed(r.out, written_pieces);
        bool ok = r.exited && r.status == 0 && r.err.empty() && printed;
        if (ok) {
            const std::optional<double> &x1 = answers.values[0], &x2 = answers.values[1];
            const std::optional<double> &y1 = answers.values[2], &y2 = answers.values[3];
            const std::vector<std::string> &results = *printed;
            if (x1 && x2)
                ok = printed_as(results[1], (*x1 + *x2) / 2);
            if (y1 && y2)
                ok = ok && printed_as(results[2], (*y1 + *y2) / 2);
            if (x1 && x2 && y1 && y2) {
                double dx = *x1 - *x2;
                double dy = *y1 - *y2;
                ok = ok && printed_as(results[0], dy / dx) && printed_as(results[3], std::sqrt(dy * dy + dx * dx));
            }
        }
        if (!ok && random_input::enough_failures(seed, driver::mismatch(answers.text, random_input::describe(answers), r), failures))
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, SegmentRandom, testing::Range(0, 8));

} // namespace
