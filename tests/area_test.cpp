/*
 * Runs the area program on fixed inputs and compares its output with the exact text expected. A
 * table of cases goes through one parameterized test, while two dialogue tests type answers step
 * by step, showing that a prompt comes out before the program waits. The expected texts are built
 * by appending to a common opening: R leads to the rectangle prompts, T to the triangle's, and
 * other first bytes to the error.
 */
#include "driver.h"

#include <string>

using driver::Case;

namespace {

// Stands first because the strings below, and then the table, are initialized from it in order of
// definition.
const std::string opening = "Enter an English alphabet\n";
const std::string rectangle = opening + "enter the length  : enter the width  : the area is ";
const std::string triangle = opening + "enter the base: enter the hight: the area is ";
const std::string error = opening + "error";

// Each row holds a name, the input and the whole output. A triangle's area is half the product:
// 0x8 is 8 and +2.5E0 is 2.5, so 0.5 * 8 * 2.5 gives 10.000000. 1e200 * 1e200 exceeds a double's
// range and prints inf.
const Case cases[] = {
    {"rectangle_3_by_4", "R\n3\n4\n", rectangle + "12.000000"},
    {"triangle_3_4", "T\n3\n4\n", triangle + "6.000000"},
    {"triangle_5_3", "T\n5\n3\n", triangle + "7.500000"},
    {"triangle_1_1", "T\n1\n1\n", triangle + "0.500000"},
    {"rectangle_fraction", "R\n2.5\n4\n", rectangle + "10.000000"},
    {"rectangle_negative", "R\n-2\n3\n", rectangle + "-6.000000"},
    {"rectangle_zero", "R\n0\n5\n", rectangle + "0.000000"},
    {"rectangle_on_one_line", "R 3 4\n", rectangle + "12.000000"},
    {"rectangle_infinite_area", "R\n1e200\n1e200\n", rectangle + "inf"},
    {"triangle_scanf_spellings", "T\n0x8\n+2.5E0\n", triangle + "10.000000"},
    // Both dimension reads fail on the x and keep their 0.0.
    {"letter_then_junk", "Rx\n3\n4\n", rectangle + "0.000000"},
    {"second_dimension_not_a_number", "T\n3\nabc\n", triangle + "0.000000"},
    {"end_of_input_after_letter", "R", rectangle + "0.000000"},
    {"end_of_input_after_one_dimension", "T\n4", triangle + "0.000000"},
    {"lower_case_r", "r\n3\n4\n", error},
    {"lower_case_t", "t\n3\n4\n", error},
    {"digit", "3\n4\n", error},
    {"capital_x", "X\n", error},
    // 0xd2 shares its low seven bits with R.
    {"byte_above_127", "\xd2\n3\n4\n", error},
    {"space_before_letter", " R\n3\n4\n", error},
    {"empty_first_line", "\nR\n3\n4\n", error},
    {"empty_input", "", error},
};

class AreaTable : public testing::TestWithParam<Case> {};

TEST_P(AreaTable, GivesExactOutput)
{
    EXPECT_TRUE(driver::gives("area", GetParam().input, GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaTable, testing::ValuesIn(cases), driver::case_name);

TEST(AreaConversation, EachPromptArrivesBeforeTheProgramWaits)
{
    driver::Conversation talk("area");
    // An empty string from expect means the text arrived; on anything else ASSERT_EQ ends the test
    // before the next answer is sent.
    ASSERT_EQ("", talk.expect(driver::as_written("Enter an English alphabet\n")));
    talk.send("T\n");
    ASSERT_EQ("", talk.expect("enter the base: "));
    talk.send("5\n");
    ASSERT_EQ("", talk.expect("enter the hight: "));
    talk.send("3\n");
    ASSERT_EQ("", talk.expect("the area is 7.500000"));
    EXPECT_TRUE(talk.ends_cleanly());
}

TEST(AreaConversation, ErrorReadsNothingMore)
{
    driver::Conversation talk("area");
    ASSERT_EQ("", talk.expect(driver::as_written("Enter an English alphabet\n")));
    talk.send("x");
    // No newline was sent: the program must answer the one character at once and end.
    ASSERT_EQ("", talk.expect("error"));
    EXPECT_TRUE(talk.ends_cleanly());
}

} // namespace
