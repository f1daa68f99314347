// The programs at a real console: a pseudo-terminal that echoes what is typed and ends each
// line with "\r\n". Each answer is typed only once its prompt is on the screen, and ended
// with the Enter key's "\r". Under Wine the console is Wine's own, drawn on the terminal.
#include "driver.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Session {
    const char *name;
    const char *program;
    std::vector<driver::Exchange> steps; // the keys typed once the screen ends with each prompt
    std::string screen; // the whole screen when the program has ended
};

const char eof_key[] = "\x04"; // Ctrl-D at the start of a line: end of input

const Session sessions[] = {
    {"parity", "parity",
     {{"enter the first number  : ", "4\r"}, {"enter the second number  : ", "-7\r"}, {"enter the third number  : ", "10\r"}},
     "enter the first number  : 4\r\nenter the second number  : -7\r\nenter the third number  : 10\r\n"
     "You have entered a mixture of odd and even numbers"},
    {"segment", "segment",
     {{"enter x1: ", "1\r"}, {"enter x2: ", "4\r"}, {"enter y1: ", "2\r"}, {"enter y2: ", "6\r"}},
     "enter x1: 1\r\nenter x2: 4\r\nenter y1: 2\r\nenter y2: 6\r\nthe slope is 1.333333 \r\n"
     "the mid-point of x is:2.500000 \r\nthe mid-point of y is: 4.000000\r\nthe distane of the line is :5.000000"},
    {"area", "area",
     {{"Enter an English alphabet\r\n", "T\r"}, {"enter the base: ", "5\r"}, {"enter the hight: ", "3\r"}},
     "Enter an English alphabet\r\nT\r\nenter the base: 5\r\nenter the hight: 3\r\nthe area is 7.500000"},
    {"modtext", "modtext", {{"Enter text >", "Hello, World 42\r"}},
     "Enter text >Hello, World 42\r\n\r\nThe modified text is \r\nhELLO##wORLD#53\r\n"},
    // End of input typed in the middle of the dialogue: every read still to come fails at once.
    {"parity_end_of_input_at_second", "parity", {{"enter the first number  : ", "3\r"}, {"enter the second number  : ", eof_key}},
     "enter the first number  : 3\r\nenter the second number  : enter the third number  : "
     "You have entered a mixture of odd and even numbers"},
    {"segment_end_of_input_at_x2", "segment", {{"enter x1: ", "1\r"}, {"enter x2: ", eof_key}},
     "enter x1: 1\r\nenter x2: enter y1: enter y2: the slope is 0.000000 \r\nthe mid-point of x is:0.500000 \r\n"
     "the mid-point of y is: 0.000000\r\nthe distane of the line is :1.000000"},
    {"area_end_of_input_at_width", "area",
     {{"Enter an English alphabet\r\n", "R\r"}, {"enter the length  : ", "3\r"}, {"enter the width  : ", eof_key}},
     "Enter an English alphabet\r\nR\r\nenter the length  : 3\r\nenter the width  : the area is 0.000000"},
    {"area_end_of_input_at_letter", "area", {{"Enter an English alphabet\r\n", eof_key}},
     "Enter an English alphabet\r\nerror"},
    {"modtext_end_of_input_at_once", "modtext", {{"Enter text >", eof_key}},
     "Enter text >\r\nThe modified text is \r\n\r\n"},
    // Ctrl-D after some characters hands them over; a second one ends the input.
    {"modtext_end_of_input_mid_line", "modtext", {{"Enter text >", "abc\x04"}, {"abc", eof_key}},
     "Enter text >abc\r\nThe modified text is \r\nABC\r\n"},
};

void PrintTo(const Session &session, std::ostream *os)
{
    *os << session.name;
}

class AtConsole : public testing::TestWithParam<Session> {};

TEST_P(AtConsole, ScreenShowsTheDialogue)
{
    const Session &session = GetParam();
    bool ends_input = false;
    for (const driver::Exchange &step : session.steps)
        ends_input |= step.answer.find(eof_key) != std::string::npos;
    if (ends_input && driver::target_is_windows())
        GTEST_SKIP() << "not run under Wine: its console's line editor drops Ctrl-Z, so no end of input can be typed "
                        "there (segment given 1, then Ctrl-Z and Enter, reads an empty line and waits on at enter x2:)";
    const char *wine_console = std::getenv("DIALOGUE_WINE_CONSOLE");
    if (driver::target_is_windows() && (wine_console == nullptr || *wine_console == '\0'))
        GTEST_SKIP() << "not run under Wine unless DIALOGUE_WINE_CONSOLE=1, as CI runs them, each build's under a "
                        "wineserver of its own: run after the other tests under one wineserver, in 8 runs of 9 every "
                        "32-bit session lost what was typed (its prompt drawn, nothing echoed or read in 10 s)";
    EXPECT_TRUE(driver::at_console(session.program, session.steps, session.screen));
}

INSTANTIATE_TEST_SUITE_P(Sessions, AtConsole, testing::ValuesIn(sessions),
                         [](const testing::TestParamInfo<Session> &info) { return std::string(info.param.name); });

} // namespace
