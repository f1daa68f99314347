/*
 * Builds pseudo-random text for programs that read numbers, along with the doubles their reads
 * should store, and checks printed numbers against doubles. real_answers joins white space,
 * numbers, junk and broken number starts, notes where each piece lies, may cut the text short, and
 * then works out from those notes what each read gives. Every random choice goes through below on
 * the caller's generator, so adding, dropping or moving a draw changes what a seed produces.
 * split_fixed and printed_as go the other way, from printed text back to values.
 */
#include "random_input.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace random_input {

namespace {

// An empty variable counts as unset. Text that does not begin with a number gives 0, not the
// fallback, because strtoull reports it that way.
std::uint64_t env_number(const char *name, std::uint64_t fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// Spellings whose value strtod gives as "%lf" reads it, at and beyond the double's limits.
const char *const special_numbers[] = {
    "inf", "INF", "-Infinity", "+infinity", "nan", "NAN", "-nan", "+nan", "0x1p3", "-0X1.8P+1", "0xABC",
    "0x.8p1", "0x1p-1074", "0x1.fffffffffffffp1023", "1e308", "1.7976931348623157e308",
    "1.7976931348623159e308", "-1e309", "4.9406564584124654e-324", "2.4703282292062328e-324", "1e-400",
    "-0", "0.0", "+.5", "-7.", "123456789012345678901234567890",
};

// Answers that only begin a number, on which the read fails with them consumed (a "nan(" not
// closed consumes the character behind it too), and nan(...), read whole.
const char *const failing_starts[] = {"1e", "2.5E+", ".5e-", "0x1p", "0x1.8P-", "0x.", "-0X."};
const char *const open_nans[] = {"nan(", "nan(1", "-NAN(a_Z9", "nan(1]"};
const char *const closed_nans[] = {"nan()", "nan(1)", "-NaN(x_1)", "nan(09A_Zaz)"};
// Such a start with a character behind it that cannot continue it and begins no number: that
// read and every later one fail.
const char *const stopping_starts[] = {"100ergs", "1e+x", "0x1p-g"};

// The array is taken by reference so that its length is deduced; a pointer would lose it.
template <std::size_t n>
const char *one_of(Rng &rng, const char *const (&from)[n])
{
    return from[below(rng, static_cast<int>(n))];
}

std::string number(Rng &rng)
{
    if (chance(rng, 20))
        return special_numbers[below(rng, sizeof special_numbers / sizeof *special_numbers)];
    std::string text;
    if (chance(rng, 30))
        text += pick(rng, "+-");
    // 400 digits run past the largest double, about 1.8e308, unless leading zeros or a negative
    // exponent bring the value back.
    int whole = chance(rng, 3) ? 400 : below(rng, 8);
    int fraction = chance(rng, 40) ? below(rng, 8) : -1; // -1: no decimal point
    // Keeps at least one digit in the mantissa: without this, 0 whole digits with fraction -1
    // would give no digits at all, and with fraction 0 a lone ".".
    if (whole == 0 && fraction <= 0)
        whole = 1;
    text += digits(rng, whole);
    if (fraction >= 0)
        text += "." + digits(rng, fraction);
    if (chance(rng, 25)) {
        text += pick(rng, "eE");
        if (chance(rng, 50))
            text += pick(rng, "+-");
        text += digits(rng, 1 + below(rng, 3));
    }
    return text;
}

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?, the whole of text.
bool plain_decimal(const std::string &text)
{
    std::size_t i = 0, n = text.size();
    auto run_of_digits = [&] {
        std::size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            i++;
        return i - start;
    };
    if (i < n && (text[i] == '+' || text[i] == '-'))
        i++;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" do not.
    std::size_t mantissa = run_of_digits();
    if (i < n && text[i] == '.') {
        i++;
        mantissa += run_of_digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            i++;
        if (run_of_digits() == 0)
            return false;
    }
    return i == n;
}

// Offsets are half-open and taken before the text is cut, so end, or even start, may lie beyond
// the final text.
struct Token {
    std::size_t start, end;
    bool is_number; // false for junk, whose every prefix fails
    double value;   // what the read stores, 0.0 where it fails
};

} // namespace

// Deals the seeds out in turn, so that the shards together cover each one once: with first 1 and
// count 10, shard 1 of 4 takes i = 1, 5, 9 and gets seeds 2, 6, 10. shards must be above 0, or the
// loop would not advance.
std::vector<std::uint64_t> seeds(int shard, int shards, int default_count, const char *count_name)
{
    std::uint64_t first = env_number("PROPERTY_SEED", 1);
    std::uint64_t count = env_number(count_name, static_cast<std::uint64_t>(default_count));
    std::vector<std::uint64_t> result;
    for (std::uint64_t i = static_cast<std::uint64_t>(shard); i < count; i += static_cast<std::uint64_t>(shards))
        result.push_back(first + i);
    return result;
}

// True exactly at the fifth failure and not after it, so the caller has to stop at that moment;
// the count lives in the caller's variable.
bool enough_failures(std::uint64_t seed, const std::string &message, int &failures)
{
    ADD_FAILURE() << "seed " << seed << " (run it alone with PROPERTY_SEED=" << seed << " PROPERTY_COUNT=1)\n"
                  << message;
    return ++failures == 5;
}

// Gives 0 to n - 1. n must be positive: 0 would divide by zero. The result depends on the
// generator's next value alone, whereas std::uniform_int_distribution may differ between standard
// libraries.
int below(Rng &rng, int n)
{
    return static_cast<int>(rng() % static_cast<std::uint64_t>(n));
}

bool chance(Rng &rng, int percent)
{
    return below(rng, 100) < percent;
}

// from must not be empty, since its size becomes the divisor in below.
char pick(Rng &rng, const std::string &from)
{
    return from[static_cast<std::size_t>(below(rng, static_cast<int>(from.size())))];
}

std::string digits(Rng &rng, int count, const char *from)
{
    std::string result;
    for (int i = 0; i < count; i++)
        result += pick(rng, from);
    return result;
}

// Never empty, so two tokens with this between them cannot run together.
std::string white_space(Rng &rng)
{
    int length = chance(rng, 2) ? 3000 : 1 + below(rng, 3);
    std::string result;
    for (int i = 0; i < length; i++)
        result += pick(rng, " \t\n\v\f\r");
    return result;
}

std::string junk(Rng &rng)
{
    std::string result;
    switch (below(rng, 3)) {
    case 0: result += '\0'; break;
    case 1: result += static_cast<char>(128 + below(rng, 128)); break;
    // Left out are characters that could begin a number or carry on one standing right before: "0"
    // with "x" behind it would turn into a hexadecimal start, and "nan" with "(" into an open one.
    default: result += pick(rng, "#@,;!?~%&*$^`'\"|/<>[]{}=_:ghjklmoqrsuvwzGHJKLMOQRSUVWZ"); break;
    }
    // What follows the first junk character is never read as a number.
    for (int i = below(rng, 6); i > 0; i--)
        result += static_cast<char>(below(rng, 256));
    return result;
}

// Expects one printed number between each two neighbouring pieces and returns those numbers as
// text, or nullopt at the first mismatch. A piece after a number must not begin with a digit, as
// it would be counted into the decimals.
std::optional<std::vector<std::string>> split_fixed(const std::string &text, const std::vector<std::string> &pieces)
{
    std::vector<std::string> numbers;
    std::size_t at = 0;
    auto digits_from = [&](std::size_t i) {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            i++;
        return i;
    };
    for (std::size_t p = 0; p < pieces.size(); p++) {
        if (p > 0) {
            std::size_t start = at;
            if (at < text.size() && text[at] == '-')
                at++;
            if (text.compare(at, 3, "inf") == 0 || text.compare(at, 3, "nan") == 0) {
                at += 3;
            } else {
                std::size_t point = digits_from(at);
                // Exactly six decimals, as "%f" writes them: in "-12.500000" the point is at 3 and
                // the digits must end at 10.
                if (point == at || point >= text.size() || text[point] != '.' || digits_from(point + 1) != point + 7)
                    return std::nullopt;
                at = point + 7;
            }
            numbers.push_back(text.substr(start, at - start));
        }
        if (text.compare(at, pieces[p].size(), pieces[p]) != 0)
            return std::nullopt;
        at += pieces[p].size();
    }
    if (at != text.size())
        return std::nullopt;
    return numbers;
}

std::string describe(const RealAnswers &answers)
{
    std::string result = "values read:";
    for (const std::optional<double> &value : answers.values) {
        // 17 significant digits tell any two doubles apart and fit in 40 characters; "?" stays
        // where the value is not known.
        char text[40] = "?";
        if (value)
            std::snprintf(text, sizeof text, "%.17g", *value);
        result += std::string(" ") + text;
    }
    return result;
}

bool printed_as(const std::string &text, double value)
{
    // A NaN equals nothing, and its printed sign is not held against the program.
    if (std::isnan(value))
        return text == "nan" || text == "-nan";
    // The longest finite result, the lowest double, takes 317 characters: a sign, 309 digits, the
    // point and six decimals.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", value);
    return text == expected;
}

RealAnswers real_answers(Rng &rng, int reads)
{
    RealAnswers answers;
    std::string &text = answers.text;
    std::vector<Token> tokens;
    if (chance(rng, 50))
        text += white_space(rng);
    // May give one number more than is read, or too few, down to none, so that reads also meet the
    // end of input.
    int count = chance(rng, 60) ? reads + below(rng, 2) : below(rng, reads + 1);
    bool open_nan = false; // the last token: white space must follow it, not junk it would take in
    for (int t = 0; t < count; t++) {
        const int kind = below(rng, 100);
        const bool is_junk = kind < 12;
        const bool stopping = kind >= 12 && kind < 14;
        const bool failing = kind >= 14 && kind < 16;
        const bool closed_nan = kind >= 16 && kind < 18;
        // Junk may stand right behind a number: it ends the number and fails the next read.
        if (t > 0 && !(is_junk && !open_nan && chance(rng, 50)))
            text += white_space(rng);
        if (is_junk || stopping) {
            std::size_t start = text.size();
            text += is_junk ? junk(rng) : one_of(rng, stopping_starts);
            // Cut short, a stopping start may read as a number ("10" of "100ergs").
            tokens.push_back({start, text.size(), stopping, 0.0});
            // A program that skipped the junk and read on would store this number, where 0.0 is
            // expected.
            text += white_space(rng) + number(rng); // never read
            break;
        }
        std::size_t start = text.size();
        open_nan = kind >= 18 && kind < 20;
        if (failing || closed_nan || open_nan) {
            text += failing ? one_of(rng, failing_starts) : closed_nan ? one_of(rng, closed_nans) : one_of(rng, open_nans);
            // The value is set by hand because strtod is no guide here: it takes "1e" as 1, while
            // the read fails. Later tokens still count, as this one is consumed.
            tokens.push_back({start, text.size(), true, closed_nan ? std::nan("") : 0.0});
            continue;
        }
        text += number(rng);
        // The number is the end of the text at this point, so strtod cannot run into a later
        // token.
        tokens.push_back({start, text.size(), true, std::strtod(text.c_str() + start, nullptr)});
    }
    if (chance(rng, 70))
        text += white_space(rng);

    std::size_t cut = chance(rng, 25) ? static_cast<std::size_t>(below(rng, static_cast<int>(text.size()) + 1))
                                      : text.size();
    text.resize(cut);

    // Reads that no token reaches, past the end of input or after junk, keep this 0.0.
    answers.values.assign(static_cast<std::size_t>(reads), 0.0);
    for (std::size_t i = 0; i < tokens.size() && i < answers.values.size(); i++) {
        const Token &token = tokens[i];
        if (token.start >= cut || !token.is_number)
            break; // end of input, or junk on which this and every later read fails
        if (token.end <= cut) {
            answers.values[i] = token.value;
            continue;
        }
        // The cut fell inside this token, so it is the last one. "2.5E+" cut to "2.5" now reads as
        // 2.5, although the whole token fails.
        std::string prefix = text.substr(token.start);
        if (plain_decimal(prefix)) {
            answers.values[i] = std::strtod(prefix.c_str(), nullptr);
        } else {
            // A remnant such as "1e" or "0x1" is not worked out: this read and all later ones are
            // marked unknown.
            for (std::size_t j = i; j < answers.values.size(); j++)
                answers.values[j] = std::nullopt;
        }
        break;
    }
    return answers;
}

} // namespace random_input
