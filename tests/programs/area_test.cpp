/*
 * Checks the area program in three ways: a table of exact inputs and outputs, scripted dialogues,
 * and random inputs whose expected result is worked out here. The first byte chooses the branch: R
 * prompts for a length and a width, T for a base and a height, and other bytes or no input give
 * the error. A dimension whose read fails counts as 0.0, so the area printed is then zero. The
 * random test recomputes the area from the generated answers and shares the prompt strings with
 * the table.
 */
#include "driver.h"
#include "random_input.h"

#include <string>

using driver::Case;

namespace {

const std::string opening = "Enter an English alphabet\n";
const std::string rectangle = opening + "enter the length  : enter the width  : the area is ";
const std::string triangle = opening + "enter the base: enter the hight: the area is ";
const std::string error = opening + "error";

// The optional fourth value is the input the program must leave unread. In the first row the read
// of 4 stops at the newline, which stays behind; after lower-case r the error comes at once, so
// both answers are left.
const Case cases[] = {
    {"rectangle_3_by_4", "R\n3\n4\n", rectangle + "12.000000", "\n"},
    {"triangle_3_4", "T\n3\n4\n", triangle + "6.000000"},
    {"triangle_5_3", "T\n5\n3\n", triangle + "7.500000"},
    {"triangle_1_1", "T\n1\n1\n", triangle + "0.500000"},
    {"rectangle_fraction", "R\n2.5\n4\n", rectangle + "10.000000"},
    {"rectangle_negative", "R\n-2\n3\n", rectangle + "-6.000000"},
    {"rectangle_zero", "R\n0\n5\n", rectangle + "0.000000"},
    {"rectangle_on_one_line", "R 3 4\n", rectangle + "12.000000"},
    {"rectangle_infinite_area", "R\n1e200\n1e200\n", rectangle + "inf"},
    {"triangle_scanf_spellings", "T\n0x8\n+2.5E0\n", triangle + "10.000000"},
    // The base is halved before it is multiplied: base * height would overflow first.
    {"triangle_halves_the_base_first", "T\n1e308\n1.9\n", triangle + driver::fixed(9.5e307)},
    // Both dimension reads fail on the x and keep their 0.0.
    {"letter_then_junk", "Rx\n3\n4\n", rectangle + "0.000000", "x\n3\n4\n"},
    {"second_dimension_not_a_number", "T\n3\nabc\n", triangle + "0.000000"},
    // An exponent that no digit follows fails the read; the width is read after it.
    {"exponent_without_digits_fails_then_width_reads", "R\n1e\n4\n", rectangle + "0.000000", "\n"},
    // The C standard's example: "100e" is consumed and fails, and the "r" is left behind.
    {"standard_example_100ergs_fails", "T\n3\n100ergs\n", triangle + "0.000000", "rgs\n"},
    // "nan(...)" is read whole, so the width is read after it.
    {"nan_with_parentheses_read_then_width_reads", "R\nnan(1)\n4\n", rectangle + "nan", "\n"},
    {"end_of_input_after_letter", "R", rectangle + "0.000000"},
    {"end_of_input_after_one_dimension", "T\n4", triangle + "0.000000"},
    {"lower_case_r", "r\n3\n4\n", error, "\n3\n4\n"},
    {"lower_case_t", "t\n3\n4\n", error},
    {"digit", "3\n4\n", error},
    {"capital_x", "X\n", error},
    // 0xd2 shares its low seven bits with R.
    {"byte_above_127", "\xd2\n3\n4\n", error},
    {"space_before_letter", " R\n3\n4\n", error},
    {"empty_first_line", "\nR\n3\n4\n", error, "R\n3\n4\n"},
    {"empty_input", "", error},
};

class AreaTable : public testing::TestWithParam<Case> {};

TEST_P(AreaTable, GivesExactOutput)
{
    EXPECT_TRUE(driver::gives("area", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaTable, testing::ValuesIn(cases), driver::case_name);

TEST(AreaConversation, EachPromptArrivesBeforeTheProgramWaits)
{
    // Each pair is a prompt to wait for and the answer typed once it has come. The last answer is
    // empty because the program ends after the area.
    EXPECT_TRUE(driver::converses("area", {{"Enter an English alphabet\n", "R\n"},
                                           {"enter the length  : ", "3\n"},
                                           {"enter the width  : ", "4\n"},
                                           {"the area is 12.000000", ""}}));
    EXPECT_TRUE(driver::converses("area", {{"Enter an English alphabet\n", "T\n"},
                                           {"enter the base: ", "5\n"},
                                           {"enter the hight: ", "3\n"},
                                           {"the area is 7.500000", ""}}));
    // The failed read of 1e must not swallow the next line: the width is still prompted for and
    // read as 4, and 0.0 * 4 prints 0.000000.
    EXPECT_TRUE(driver::converses("area", {{"Enter an English alphabet\n", "R\n"},
                                           {"enter the length  : ", "1e\n"},
                                           {"enter the width  : ", "4\n"},
                                           {"the area is 0.000000", ""}}));
    // No newline is sent: the one character is answered at once, and nothing more is read.
    EXPECT_TRUE(driver::converses("area", {{"Enter an English alphabet\n", "x"}, {"error", ""}}));
}

class AreaRandom : public testing::TestWithParam<int> {};

TEST_P(AreaRandom, BranchAndAreaFollowFromTheAnswers)
{
    int failures = 0;
    // GetParam() is the shard number. The 8 here has to agree with Range(0, 8) in the
    // instantiation below, or the shards no longer match the seeds dealt out.
    for (std::uint64_t seed : random_input::seeds(GetParam(), 8, 2400)) {
        random_input::Rng rng(seed);
        std::string letter;
        // When this chance comes up, letter stays empty and the first byte of the answers is read
        // in its place. The error is then expected, which holds only while those answers do not
        // begin with R or T.
        if (!random_input::chance(rng, 3))
            letter = random_input::chance(rng, 80) ? random_input::pick(rng, "RT")
                                                   : static_cast<char>(random_input::below(rng, 256));
        random_input::RealAnswers answers = random_input::real_answers(rng, 2);
        std::string input = letter + answers.text;
        driver::Result r = driver::run("area", input);

        bool ok = r.exited && r.status == 0 && r.err.empty();
        // Tests the letter itself, not how it was drawn, since the random byte can also turn out
        // to be R or T.
        if (letter == "R" || letter == "T") {
            std::string prompts = opening + (letter == "R" ? "enter the length  : enter the width  : "
                                                           : "enter the base: enter the hight: ");
            // Splits the output around the one number, which must stand between the prompts and
            // the end. Without a match printed is empty, and ok turns false before (*printed)[0]
            // could be dereferenced.
            auto printed = random_input::split_fixed(r.out, {driver::as_written(prompts + "the area is "), ""});
            ok = ok && printed;
            // Where either answer has no value, only the text around the number is checked and not
            // the number.
            const std::optional<double> &first = answers.values[0], &second = answers.values[1];
            if (ok && first && second)
                ok = random_input::printed_as((*printed)[0], letter == "R" ? *first * *second : (*first * 0.5) * *second);
        } else {
            ok = ok && r.out == driver::as_written(error);
        }
        // The input is reported with its seed so that a failure can be repeated. The count lives
        // outside the loop and carries over from seed to seed, until enough_failures ends the
        // shard early.
        if (!ok && random_input::enough_failures(seed, driver::mismatch(input, random_input::describe(answers), r), failures))
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, AreaRandom, testing::Range(0, 8));

} // namespace
