#include "driver.h"
#include "random_input.h"

#include <string>

using namespace std::string_literals;
using driver::Case;

namespace {

std::string answer(const std::string &transformed)
{
    return "Enter text >\nThe modified text is \n" + transformed + "\n";
}

const Case cases[] = {
    {"nine_wraps", "9\n", answer("0")},
    {"zero_advances_nine_wraps", "09\n", answer("10")},
    {"eight_advances", "8\n", answer("9")},
    {"z_swaps_case_without_wrapping", "z\n", answer("Z")},
    {"capital_z_swaps_case", "Z\n", answer("z")},
    {"letters_punctuation_spaces_digits", "Hello, World 42\n", answer("hELLO##wORLD#53")},
    {"mixed", "a1 B9!\n", answer("A2#b0#")},
    {"hash_stays_hash", "###\n", answer("###")},
    {"spaces_at_both_ends", "  ab \n", answer("##AB#")},
    {"tab", "\tx\t\n", answer("#X#")},
    {"empty_line", "\n", answer("")},
    {"empty_input", "", answer("")},
    {"no_newline_at_end", "abc", answer("ABC")},
    {"only_first_line", "ab\ncd\n", answer("AB"), "cd\n"},
    // The newline of a line of 99 characters ends it; a longer line leaves its rest unread.
    {"exactly_99_characters", std::string(99, 'a') + "\nnext\n", answer(std::string(99, 'A')), "next\n"},
    {"exactly_99_with_zero_byte", "ab\0"s + std::string(96, 'c') + "\nnext\n", answer("AB"), "next\n"},
    {"98_characters", std::string(98, 'a') + "\nnext\n", answer(std::string(98, 'A')), "next\n"},
    // Only the line's own newline goes with it: the empty line behind it stays.
    {"98_characters_then_empty_line", std::string(98, 'a') + "\n\n", answer(std::string(98, 'A')), "\n"},
    {"100_characters_keeps_99", std::string(99, 'a') + "b\nnext\n", answer(std::string(99, 'A')), "b\nnext\n"},
    {"several_thousand_characters_keep_99", std::string(98, 'q') + "7" + std::string(5000, 'x') + "\n",
     answer(std::string(98, 'Q') + "8")},
    {"zero_byte_ends_text", "ab\0cd\nef\n"s, answer("AB")},
    {"bytes_above_127", "\xc3\xa9t\xe9 \xff\x80" "A\n", answer("##T####a")},
    {"carriage_return_is_other", "a\rb\n", answer("A#B")},
    // Windows text mode reads "\r\n" as a newline and Ctrl-Z as the end of the input.
    {"carriage_return_before_newline", "ab\r\ncd\n", answer("AB#"), std::nullopt, answer("AB")},
    {"ctrl_z_inside_line", "ab\x1a" "cd\n", answer("AB#CD"), std::nullopt, answer("AB")},
    {"99_characters_then_carriage_return_newline", std::string(99, 'a') + "\r\nnext\n", answer(std::string(99, 'A'))},
    // UTF-8 is read byte by byte: each byte of a non-ASCII character becomes one '#'.
    {"utf8_one_hash_a_byte", "Gr\xc3\xbc\xc3\x9f" "e 9\n", answer("gR####E#0")},
    // Some Windows consoles hand over a zero byte for a typed non-ASCII character: the text
    // ends there, as at any zero byte.
    {"zero_byte_for_a_typed_character", "ab\0c\r\n"s, answer("AB")},
};

class ModtextTable : public testing::TestWithParam<Case> {};

TEST_P(ModtextTable, GivesExactOutput)
{
    EXPECT_TRUE(driver::gives("modtext", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ModtextTable, testing::ValuesIn(cases), driver::case_name);

// The text as it must come out: letters swap case, 0 to 8 advance, 9 wraps, all else is '#'.
std::string transformed(const std::string &text)
{
    std::string result;
    for (unsigned char c : text) {
        if (c >= 'A' && c <= 'Z')
            result += static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            result += static_cast<char>(c - 'a' + 'A');
        else if (c == '9')
            result += '0';
        else if (c >= '0' && c <= '8')
            result += static_cast<char>(c + 1);
        else
            result += '#';
    }
    return result;
}

// Every byte but the newline (and the zero byte, which ends the text), in lines of 99.
// A carriage return stands before another byte, never before the newline.
TEST(ModtextEveryByte, MapsToItsReplacement)
{
    std::string bytes;
    for (int c = 1; c < 256; c++)
        if (c != '\n')
            bytes += static_cast<char>(c);
    for (std::size_t start = 0; start < bytes.size(); start += 99) {
        std::string line = bytes.substr(start, 99);
        std::string text = driver::as_read(line);
        EXPECT_TRUE(driver::gives("modtext", line + "\n", answer(transformed(text))));
    }
}

// Random bytes of every value, zero bytes and newlines among them, lines short and long,
// with and without a newline at the end.
class ModtextRandom : public testing::TestWithParam<int> {};

TEST_P(ModtextRandom, FirstLineTransformed)
{
    using random_input::chance;
    int failures = 0;
    for (std::uint64_t seed : random_input::seeds(GetParam(), 8, 2400)) {
        random_input::Rng rng(seed);
        int length = chance(rng, 5) ? 20000 : random_input::below(rng, 130);
        std::string input;
        for (int i = 0; i < length; i++) {
            int kind = random_input::below(rng, 100);
            input += kind < 3 ? '\0' : kind < 6 ? '\n' : static_cast<char>(random_input::below(rng, 256));
        }
        if (chance(rng, 70))
            input += '\n';

        std::string read = driver::as_read(input);
        std::string text = read.substr(0, std::min(read.find('\n'), std::size_t{99}));
        text = text.substr(0, text.find('\0'));
        testing::AssertionResult result = driver::gives("modtext", input, answer(transformed(text)));
        if (!result && random_input::enough_failures(seed, result.message(), failures))
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ModtextRandom, testing::Range(0, 8));

TEST(ModtextConversation, PromptArrivesBeforeTheProgramWaits)
{
    EXPECT_TRUE(driver::converses("modtext", {{"Enter text >", "Hello, World 42\n"},
                                              {"\nThe modified text is \nhELLO##wORLD#53\n", ""}}));
}

} // namespace
