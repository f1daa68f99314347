/*
 * Checks that the parity program names three numbers as all even, all odd or mixed. Fixed cases,
 * one dialogue and random inputs run against it. For the random inputs a small model, reads_odd,
 * consumes the text as three successive reads would, and the number of odd results picks the
 * expected message. A failed read counts as even, because its number stays 0.
 */
#include "driver.h"
#include "random_input.h"

#include <string>

using namespace std::string_literals;
using driver::Case;

namespace {

const std::string prompts = "enter the first number  : enter the second number  : enter the third number  : ";
// The messages differ in more than the word: even and odd begin with a space, only odd ends in a
// full stop, and mixture has neither. The comparison is exact, so these differences must stay.
const std::string even = prompts + " You have entered three even numbers";
const std::string odd = prompts + " You have entered three odd numbers.";
const std::string mixture = prompts + "You have entered a mixture of odd and even numbers";

// 5000 digits, far beyond any integer type. The final 7 makes the number odd, and a 0 appended in
// the table makes it even.
const std::string many_digits = std::string(4999, '1') + "7";

// The rows show where one read stops and the next begins. In "5-3\n7\n" the minus ends the 5 and
// starts -3, giving three odd numbers. In "+-5\n3\n" the plus is consumed and fails, then -5 and 3
// are read: 0, -5 and 3 are a mixture.
const Case cases[] = {
    {"zeros_are_even", "0\n0\n0\n", even},
    {"even_positive_and_negative", "2\n-4\n6\n", even},
    {"even_all_negative", "-2\n-4\n-6\n", even},
    {"odd_positive", "1\n3\n5\n", odd},
    {"odd_all_negative", "-1\n-3\n-5\n", odd},
    {"odd_mixed_signs", "-7\n9\n11\n", odd},
    {"mixture_one_even_first", "2\n3\n5\n", mixture},
    {"mixture_one_even_second", "3\n2\n5\n", mixture},
    {"mixture_one_even_third", "3\n5\n2\n", mixture},
    {"mixture_two_even", "2\n4\n5\n", mixture},
    {"mixture_with_zero", "0\n1\n2\n", mixture},
    {"mixture_negative_odd", "-3\n4\n5\n", mixture},
    {"int_max_and_min_plus_one_are_odd", "2147483647\n-2147483647\n1\n", odd},
    {"int_min_is_even", "-2147483648\n0\n2\n", even},
    {"beyond_int_max_even", "2147483648\n2\n4\n", even},
    {"beyond_int_max_odd", "2147483649\n1\n1\n", odd},
    {"beyond_int_min_odd", "-2147483649\n1\n1\n", odd},
    {"ten_to_the_twenty_is_even", "100000000000000000000\n2\n4\n", even},
    {"five_thousand_digits_odd", many_digits + "\n1\n3\n", odd},
    {"five_thousand_digits_then_even", many_digits + "0\n2\n4\n", even, "\n"},
    {"three_answers_on_one_line", "1 2 3\n", mixture, "\n"},
    {"blank_lines_and_white_space_skipped", "\n\n   \t 4\n \v\f\r\n6\n8\n", even},
    {"leading_plus_and_minus_zero", "+4\n-0\n+2\n", even},
    // A failed read stores nothing and leaves its number at 0; every later read fails on the
    // same characters.
    {"not_a_number_fails_every_read", "abc\n1\n3\n", even},
    {"not_a_number_second", "1\nabc\n3\n", mixture},
    {"trailing_junk_stops_later_reads", "7x\n9\n11\n", mixture, "x\n9\n11\n"},
    {"decimal_point_stops_later_reads", "2.5\n3\n5\n", even},
    {"sign_without_digit_is_consumed", "+-5\n3\n", mixture, "\n"},
    {"sign_then_junk_fails", "-x\n1\n3\n", even},
    {"digits_then_sign_start_next_answer", "5-3\n7\n", odd},
    {"end_of_input_before_any_answer", "", even},
    {"end_of_input_after_one_answer", "3\n", mixture},
    {"end_of_input_after_two_answers", "3\n5\n", mixture},
    {"end_of_input_right_after_digits", "3\n5\n7", odd},
    {"no_newline_anywhere", "1 3 5", odd},
    {"zero_byte_is_not_a_number", "1\n\0" "3\n5\n"s, mixture},
    {"byte_above_127_is_not_a_number", "1\n\xb3" "3\n5\n", mixture},
};

class ParityTable : public testing::TestWithParam<Case> {};

TEST_P(ParityTable, GivesExactOutput)
{
    EXPECT_TRUE(driver::gives("parity", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParityTable, testing::ValuesIn(cases), driver::case_name);

TEST(ParityConversation, EachPromptArrivesBeforeTheProgramWaits)
{
    EXPECT_TRUE(driver::converses("parity", {{"enter the first number  : ", "4\n"},
                                             {"enter the second number  : ", "-7\n"},
                                             {"enter the third number  : ", "10\n"},
                                             {"You have entered a mixture of odd and even numbers", ""}}));
}

// What a "%d" read from position at makes of the input: false for an even number or a
// failed read (which leaves the number at 0), true for an odd one. Moves at past what the
// read consumes, leaving the character that ended it.
bool reads_odd(const std::string &input, std::size_t &at)
{
    // The range from '\t' to '\r' also takes in newline, vertical tab and form feed.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (at < input.size() && space(input[at]))
        at++;
    // At most one sign is taken, and it stays consumed even if no digit follows. For "+-5" this
    // call returns false with at on the minus, and the next call reads -5.
    if (at < input.size() && (input[at] == '+' || input[at] == '-'))
        at++;
    // Each digit overwrites the result, so the last one decides and no number is ever built that
    // could overflow: 2147483649 ends in 9 and is odd. With no digit it stays false, as for the 0
    // of a failed read.
    bool odd = false;
    while (at < input.size() && digit(input[at]))
        odd = (input[at++] - '0') % 2 != 0;
    return odd;
}

std::string random_answers(random_input::Rng &rng)
{
    using random_input::chance;
    // Values at and just past the 32-bit and 64-bit limits, where a conversion that wraps or
    // clamps could change the parity. The indices drawn below, 10 and 5, must match the lengths of
    // these two arrays.
    static const char *const limits[] = {"2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
                                         "4294967297", "9223372036854775807", "9223372036854775808",
                                         "18446744073709551616", "99999999999999999999999"};
    static const char *const signs[] = {"+", "-", "+-", "-+", "--"};
    std::string text;
    // Fewer than three pieces make the input end early, and none at all gives an empty input.
    for (int t = random_input::below(rng, 6); t > 0; t--) {
        // Without white space a piece runs into the one before: 5 followed by -3 still makes two
        // numbers, but 5 followed by 3 makes 53.
        if (chance(rng, 75))
            text += random_input::white_space(rng);
        // Each later chance is tried only when those before it failed, so plain numbers take all
        // that remains.
        if (chance(rng, 12)) {
            text += random_input::junk(rng);
        } else if (chance(rng, 8)) {
            text += signs[random_input::below(rng, 5)];
        } else if (chance(rng, 10)) {
            text += limits[random_input::below(rng, 10)];
        } else {
            if (chance(rng, 30))
                text += random_input::pick(rng, "+-");
            int length = chance(rng, 3) ? 5000 : 1 + random_input::below(rng, 12);
            text += random_input::digits(rng, length);
        }
    }
    // Cuts the text at a random point, perhaps between a sign and its digits. Adding 1 allows the
    // full length and keeps the bound above zero when the text is empty.
    if (chance(rng, 25))
        text.resize(static_cast<std::size_t>(random_input::below(rng, static_cast<int>(text.size()) + 1)));
    return text;
}

class ParityRandom : public testing::TestWithParam<int> {};

TEST_P(ParityRandom, MessageFollowsFromTheParitiesRead)
{
    int failures = 0;
    for (std::uint64_t seed : random_input::seeds(GetParam(), 8, 2400)) {
        random_input::Rng rng(seed);
        std::string input = random_answers(rng);
        // Shared by the three calls, so each read starts where the last one stopped. A character
        // that no read accepts therefore fails the rest too: "7x" gives one odd number and two
        // zeros, a mixture.
        std::size_t at = 0;
        int odd_count = 0;
        for (int i = 0; i < 3; i++)
            odd_count += reads_odd(input, at) ? 1 : 0;
        const std::string &expected = odd_count == 0 ? even : odd_count == 3 ? odd : mixture;
        testing::AssertionResult result = driver::gives("parity", input, expected);
        if (!result && random_input::enough_failures(seed, result.message(), failures))
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ParityRandom, testing::Range(0, 8));

} // namespace
