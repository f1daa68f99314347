// Our readers on the target against what the Linux host expects of each answer: C's scanf's
// grammar and consumption (glibc's, but where expected.cpp's model says otherwise), and
// the correctly rounded value. The host works out each outcome and hands the answers to
// reader_check, built for the target and started as the programs are (natively, under
// qemu-user or under Wine), which reads each one and reports what differs.
#include "driver.h"
#include "random_input.h"
#include "expected.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

// Answers whose consumption is easy to get wrong: partial tokens that the C library consumes
// and then fails on, or converts only in part.
const std::string tricky[] = {
    "", " ", "\t\n\v\f\r 7", "-", "+", "-x", "--1", "+-1", ".", ".x", "+.e1", "-.5", ".5e1", "e5",
    "1e", "1ex", "1e+", "1.5e+x", "1e+-2", "1e5e", "1e1.5", "1..2", "1.2.3", "1.e5", "0e", "0.e", "0e5",
    "0", "00", "0.", "1E+05", "0x", "0X", "-0x", "+0x", "0xg", "0xx", "0xp1", "0Xp", "-0xp", "0x.", "0x..",
    "0x.p1", "0x.8", "0x.1.2", "0x1.", "0x1p", "0x1px", "0x1p+", "0x1P-x", "0X1P-2", "0x1.8p1", "0xe+1",
    "0x1e+1", "0xep", "0x+1", "00x1", "0x0", "-0x0p5", "0x1p99999999999", "0x1p-1075",
    "0x1.00000000000008p-1022", "n", "na", "nax", "nan", "nanx", "nan(", "nan(12)", "-nanx", "NaN", "i", "in",
    // Only the start of a number, on which the read fails with it consumed; nan(...), read
    // whole, and not closed.
    "100ergs", "1.5e-", ".5e", "1E-\n2", "7e x", "0x1.8p", "0x1P+", "0x1p-q", "0x.p", "-0x.", "0X.\n1", "nan()",
    "nan(09A_Zaz)", "-nan(x_1)", "NAN(1)x", "nan(1", "nan(1 2", "nan(_)", "nan(a-b)", "nan((", "nan(\n)",
    "+nan()5", "nan(\xe9)", "nan(\0)"s, "nanq(1)",
    "inf", "infi", "infinx", "infinit", "infinity", "infinityx", "iNfInItY", "-inf", "+n", "-i", "inF", " -0",
    "-0.0e5", "2.4703282292062328e-324", "2.4703282292062327e-324", "4.9406564584124654e-324",
    "1.7976931348623158e308", "1.7976931348623159e308", "1e-400", "-1e309", "1e5000",
    // Misread by MinGW-w64's strtod, the next two by glibc's, and the last four by libstdc++'s
    // from_chars on 32-bit x86 under an x87 rounding to 64 bits: a product rounded twice.
    "0.12499999999999999306110609609277", "-28480945388892176122544912089865830656980e-346",
    "9.850501549098619e+114", "0x2.0000000000001p-1076", "0X3AC8E15C4DE5D1P-1079",
    "7208084381580777e9", "7.208084381580777e24", "943212608622681e12", "7714348543230362e20",
    "0.0000000000e-999999999999999999999999", "123456789012345678901234567890e-10",
    "0.000000000000000000000000000000000001e36", "1\xb3", "1\0"s "2", "\0"s "1", "\xa0" "1", "99999999999",
    "-2147483649", "2147483648", "-2147483648", "4294967297", "9223372036854775808", "12x", "0x5", "+-5",
};

// Hands every input to the build's reader_check as a "%lf" and as a "%d" answer; label(i)
// names input i in a failure message, and mode is reader_check's option, if any.
template <typename Label>
testing::AssertionResult read_as_expected(const std::vector<std::string> &inputs, Label label, const char *mode = nullptr)
{
    using reader_outcome::Conversion;
    std::string records;
    for (const std::string &input : inputs)
        for (Conversion conversion : {Conversion::real, Conversion::integer})
            records += reader_outcome::record(conversion, input, expected_outcome(conversion, input));
    const std::string scratch = driver::scratch_file("reader-check");
    driver::Options options;
    if (mode != nullptr)
        options.arguments.push_back(mode);
    options.arguments.push_back(scratch);
    options.limit = std::chrono::minutes(5);
    const std::string all_agree = "checked " + std::to_string(2 * inputs.size()) + " answers, 0 differ";
    driver::Result r = driver::run("reader_check", records, options);
    unlink(scratch.c_str());
    if (r.exited && r.status == 0 && r.err.empty() && r.out.find(all_agree) != std::string::npos)
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    unsigned long first = 0;
    if (std::sscanf(r.out.c_str(), "answer %lu", &first) == 1 && first / 2 < inputs.size())
        failure << "the first that differs is " << label(first / 2) << "\n";
    return failure << "reader_check exited " << r.exited << ", status " << r.status << ", standard error "
                   << driver::visible(r.err.substr(0, 2000)) << "\n" << r.out.substr(0, 6000) << "\n";
}

testing::AssertionResult read_as_expected(const std::vector<std::string> &inputs, const char *mode = nullptr)
{
    return read_as_expected(inputs, [&](std::size_t i) { return driver::visible_start(inputs[i]); }, mode);
}

TEST(ReaderOnTarget, TrickyAnswers)
{
    EXPECT_TRUE(read_as_expected(std::vector<std::string>(std::begin(tricky), std::end(tricky))));
}

// Each answer's file read to its end, then another answer appended through another handle:
// both readers must leave it unread, however often they are asked. glibc keeps a stream at its
// end once its end-of-file indicator is set, so natively this passes whatever the readers do;
// Wine's msvcrt reads on once the position has been asked for, so readers that left the end to
// it fail there. It is there above all for the C runtimes that cannot be run here, such as
// Microsoft's at a real console, which may read on after Ctrl-Z.
TEST(ReaderOnTarget, EndOfInputIsFinal)
{
    EXPECT_TRUE(read_as_expected({"", " \n", "7", "-2.5", "1e", "0x1p-2", "nan", "12x"}, "--append-after-end"));
}

// Mantissas far longer than the digits the reader keeps, and exponents far beyond the range.
TEST(ReaderOnTarget, LongMantissasAndExponents)
{
    const std::string ones(5000, '1');
    const std::string zeros(5000, '0');
    EXPECT_TRUE(read_as_expected(
        {ones, ones + "e-4990", "0." + zeros + ones, zeros + ones + "." + ones + "e-10000", "1" + zeros + "1e-5000",
         "0x" + ones + "p-20000", "0x." + zeros + "1p20000", "1e" + zeros + "5", "1e-" + zeros + "400",
         "1e" + ones, "1e-" + ones, "0." + zeros + "1e" + std::to_string(5000 + 300), "-" + zeros,
         "nan(" + ones + zeros + ")", "-nan(" + zeros}));
}

// Every byte as the first and as a middle character of a nan(...) payload, the ones just
// outside its class among them ('/', ':', '@', '[', '^', '`', '{' and those above 0x7f):
// only letters, digits and '_' continue it.
TEST(ReaderOnTarget, EveryByteInANanPayload)
{
    std::vector<std::string> inputs;
    for (int byte = 0; byte < 256; byte++) {
        const std::string c(1, static_cast<char>(byte));
        inputs.push_back("nan(" + c + ")");
        inputs.push_back("nan(x" + c + "1)");
    }
    EXPECT_TRUE(read_as_expected(inputs));
}

using random_input::below;
using random_input::chance;
using random_input::digits;
using random_input::pick;
using random_input::Rng;

int length(Rng &rng)
{
    return chance(rng, 8) ? 780 + below(rng, 400) : below(rng, 6);
}

// The exact decimal digits of a point where rounding to double changes: the half-way point
// between two neighbouring doubles, or a double itself. value = 0.DIGITS * 10^exponent.
struct Decimal {
    std::string digits;
    long exponent;
};

// A finite double below the largest: now and then subnormal, or at or just below a power of
// two, where the spacing of the doubles changes.
std::uint64_t edge_bits(Rng &rng)
{
    std::uint64_t bits = rng() & 0x7fefffffffffffffULL;
    int kind = below(rng, 100);
    if (kind < 30)
        return bits & 0x000fffffffffffffULL;
    if (kind < 50)
        return ((1 + rng() % 2046) << 52) - (chance(rng, 50) ? 1 : 0);
    return bits;
}

Decimal rounding_edge(Rng &rng)
{
    std::uint64_t bits = edge_bits(rng);
    double low;
    std::memcpy(&low, &bits, sizeof low);
    long double point = low;
    // Exact where long double has a bit more than double: x86's 64 bits, or a quad's 113.
    if (LDBL_MANT_DIG > DBL_MANT_DIG && chance(rng, 80))
        point = (point + static_cast<long double>(std::nextafter(low, INFINITY))) / 2;
    char text[1300];
    std::snprintf(text, sizeof text, "%.1150Le", point); // glibc prints every digit exactly
    Decimal d;
    const char *e = std::strchr(text, 'e');
    for (const char *c = text; c < e; c++)
        if (*c != '.')
            d.digits += *c;
    d.exponent = std::strtol(e + 1, nullptr, 10) + 1;
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty())
        d.digits = "0";
    // Just above or just below the edge, by a digit far past the ones a reader keeps.
    int nudge = below(rng, 3);
    if (nudge == 1) {
        d.digits += std::string(static_cast<std::size_t>(below(rng, 200)), '0') + "1";
    } else if (nudge == 2 && d.digits.back() != '0') {
        d.digits.back() = static_cast<char>(d.digits.back() - 1);
        d.digits += std::string(static_cast<std::size_t>(1 + below(rng, 200)), '9');
    }
    return d;
}

// The shortest decimal that reads back as the double, as printed for people.
std::string shortest(Rng &rng)
{
    std::uint64_t bits = edge_bits(rng);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    char text[40];
    for (int precision = 1; precision <= 17; precision++) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

// A short decimal, w times or over 10^q with w below 2^53 and q up to 22, whose exact value
// rounded first to 64 bits and then to 53 is not the double nearest to it: what the product
// or quotient of the two exact doubles gives where it is evaluated in x87's extended precision.
Decimal twice_rounded(Rng &rng)
{
    static mpfr_t powers[23];
    static bool made = false;
    if (!made) {
        made = true;
        for (int q = 0; q <= 22; q++) {
            mpfr_init2(powers[q], 128);
            mpfr_ui_pow_ui(powers[q], 10, static_cast<unsigned long>(q), MPFR_RNDN); // exact
        }
    }
    mpfr_t w, wide, twice, once;
    mpfr_init2(w, 53);
    mpfr_init2(wide, 64);
    mpfr_inits2(53, twice, once, (mpfr_ptr)nullptr);
    Decimal d;
    for (bool found = false; !found;) {
        const std::uint64_t whole = (rng() >> 11) >> below(rng, 30);
        const int q = 1 + below(rng, 22);
        const bool over = chance(rng, 50);
        mpfr_set_d(w, static_cast<double>(whole), MPFR_RNDN); // exact: below 2^53
        auto operation = over ? mpfr_div : mpfr_mul;
        operation(wide, w, powers[q], MPFR_RNDN);
        // Only a 64-bit result half-way between two doubles can round differently again.
        if (mpfr_min_prec(wide) != 54)
            continue;
        mpfr_set(twice, wide, MPFR_RNDN);
        operation(once, w, powers[q], MPFR_RNDN);
        found = mpfr_cmp(twice, once) != 0;
        d.digits = std::to_string(whole);
        d.exponent = static_cast<long>(d.digits.size()) + (over ? -q : q);
    }
    mpfr_clears(w, wide, twice, once, (mpfr_ptr)nullptr);
    return d;
}

// The decimal written with its point anywhere and the exponent to make up for it.
std::string spelled(Rng &rng, const Decimal &d)
{
    long point = below(rng, static_cast<int>(d.digits.size()) + 1);
    std::string text = std::string(static_cast<std::size_t>(below(rng, 3)), '0') + d.digits.substr(0, point) +
                       "." + d.digits.substr(static_cast<std::size_t>(point));
    return text + pick(rng, "eE") + std::to_string(d.exponent - point);
}

// The same in hexadecimal: a double's 52 bits of fraction and, for the half-way point to the
// next double, one more; then just above or just below it, far past the digits kept.
std::string hex_rounding_edge(Rng &rng)
{
    std::uint64_t bits = edge_bits(rng);
    std::uint64_t fraction = bits & 0x000fffffffffffffULL;
    int biased = static_cast<int>(bits >> 52);
    char text[64];
    int nudge = below(rng, 3);
    if (biased == 0 && chance(rng, 50)) {
        // A subnormal half-way point as a whole number of 2^-1075, shifted so that the
        // leading digit varies: 0X3AC8E15C4DE5D1P-1079.
        int shift = below(rng, 4);
        std::uint64_t halfway = (2 * fraction + 1) << shift;
        std::snprintf(text, sizeof text, "0X%llX", static_cast<unsigned long long>(nudge == 2 ? halfway - 1 : halfway));
        std::string tail = nudge == 0   ? ""
                           : nudge == 1 ? "." + std::string(static_cast<std::size_t>(below(rng, 60)), '0') + "1"
                                        : "." + std::string(static_cast<std::size_t>(1 + below(rng, 60)), 'F');
        return text + tail + "P-" + std::to_string(1075 + shift);
    }
    std::snprintf(text, sizeof text, "0x%d.%013llx", biased == 0 ? 0 : 1, static_cast<unsigned long long>(fraction));
    std::string digits = text;
    if (chance(rng, 80))
        digits += nudge == 2 ? "7" + std::string(static_cast<std::size_t>(1 + below(rng, 60)), 'f') : "8";
    if (nudge == 1)
        digits += std::string(static_cast<std::size_t>(below(rng, 60)), '0') + "1";
    return digits + "p" + std::to_string(biased == 0 ? -1022 : biased - 1023);
}

std::string exponent(Rng &rng, char letter)
{
    std::string text(1, chance(rng, 50) ? letter : static_cast<char>(letter - 'a' + 'A'));
    if (chance(rng, 60))
        text += pick(rng, "+-");
    if (chance(rng, 10))
        text += std::string(static_cast<std::size_t>(below(rng, 3000)), '0');
    static const char *const sizes[] = {"0", "1", "22", "307", "308", "309", "323", "324", "325", "1021", "1022",
                                        "1023", "1024", "1074", "1075", "1076", "99999999999999999999999"};
    return text + (chance(rng, 50) ? sizes[below(rng, 17)] : digits(rng, length(rng)));
}

std::string random_answer(Rng &rng)
{
    std::string text;
    if (chance(rng, 40))
        text += random_input::white_space(rng);
    if (chance(rng, 40))
        text += pick(rng, "+-");
    if (chance(rng, 3))
        text += pick(rng, "+-");
    switch (below(rng, 10)) {
    case 0: { // a word, whole or cut short, in any case; nan with parentheses, closed or not
        std::string word = chance(rng, 50) ? "infinity" : "nan";
        word.resize(static_cast<std::size_t>(1 + below(rng, static_cast<int>(word.size()))));
        for (char &c : word)
            if (chance(rng, 50))
                c = static_cast<char>(c - 'a' + 'A');
        text += word;
        if (word.size() == 3 && (word[0] | 0x20) == 'n' && chance(rng, 50)) {
            text += "(" + digits(rng, below(rng, 3) * below(rng, 10), "0123456789_azAZ");
            if (chance(rng, 70))
                text += ')';
        }
        break;
    }
    case 1: case 2: { // hexadecimal
        text += chance(rng, 50) ? "0x" : "0X";
        text += digits(rng, length(rng), "0123456789abcdefABCDEF");
        if (chance(rng, 50))
            text += "." + digits(rng, length(rng), "0123456789abcdefABCDEF");
        if (chance(rng, 50))
            text += exponent(rng, 'p');
        break;
    }
    case 3: case 4: // near a rounding edge
        text += chance(rng, 25) ? hex_rounding_edge(rng)
                : chance(rng, 20) ? shortest(rng)
                : chance(rng, 10) ? spelled(rng, twice_rounded(rng))
                                  : spelled(rng, rounding_edge(rng));
        break;
    case 5:
        text += random_input::junk(rng);
        break;
    default: // decimal
        if (chance(rng, 30))
            text += std::string(static_cast<std::size_t>(below(rng, 3) * below(rng, 400)), '0');
        text += digits(rng, length(rng));
        if (chance(rng, 50))
            text += "." + digits(rng, length(rng));
        if (chance(rng, 50))
            text += exponent(rng, 'e');
        break;
    }
    if (chance(rng, 25))
        text.resize(static_cast<std::size_t>(below(rng, static_cast<int>(text.size()) + 1)));
    // What follows decides where the reading stops.
    int tail = below(rng, 4);
    for (int i = 0; i < tail; i++)
        text += chance(rng, 50) ? pick(rng, "0123456789.eEpPxX+-( \n\t") : static_cast<char>(below(rng, 256));
    return text;
}

class ReaderRandom : public testing::TestWithParam<int> {};

TEST_P(ReaderRandom, AnswersNearTheEdges)
{
    // A count of its own: one process reads them all, so slow targets need not try fewer.
    std::vector<std::uint64_t> seeds = random_input::seeds(GetParam(), 8, 80000, "READER_COUNT");
    std::vector<std::string> inputs;
    for (std::uint64_t seed : seeds) {
        Rng rng(seed);
        inputs.push_back(random_answer(rng));
    }
    EXPECT_TRUE(read_as_expected(inputs, [&](std::size_t i) {
        return "seed " + std::to_string(seeds[i]) + " (run it alone with PROPERTY_SEED=" + std::to_string(seeds[i]) +
               " READER_COUNT=1)";
    }));
}

INSTANTIATE_TEST_SUITE_P(Shards, ReaderRandom, testing::Range(0, 8));

} // namespace

// What a cookie stream's read gives: the next bytes of text from at on, as many as fit.
ssize_t hand_out(const std::string &text, std::size_t &at, char *buffer, std::size_t size)
{
    const std::size_t n = std::min(size, text.size() - at);
    std::memcpy(buffer, text.data() + at, n);
    at += n;
    return static_cast<ssize_t>(n);
}

// The answer of a stream that sees, as it hands out its bytes from within a read, whether
// the stream's lock is held: from a second thread, which cannot take it then.
struct LockProbe {
    std::string text;
    std::size_t at = 0;
    std::FILE *stream = nullptr;
    bool probed = false, held = false;
};

ssize_t probe_read(void *cookie, char *buffer, std::size_t size)
{
    LockProbe &p = *static_cast<LockProbe *>(cookie);
    if (!p.probed) {
        p.probed = true;
        std::thread([&] {
            p.held = ftrylockfile(p.stream) != 0;
            if (!p.held)
                funlockfile(p.stream);
        }).join();
    }
    return hand_out(p.text, p.at, buffer, size);
}

// The stream's lock, seen from a second thread, for each kind of read of each reader: a
// number, no number, and the end of the input. The read holds it while it reads, and once the
// read is over another thread takes it at once.
TEST(ReaderLock, HeldThroughEachReadAndFreeAfterIt)
{
    struct Read {
        const char *name;
        const char *input;
        bool real;
    };
    const Read reads[] = {{"an integer read", "7 ", false}, {"a failed integer read", "x", false},
                          {"an integer read at the end", "", false}, {"a real read", "2.5 ", true},
                          {"a failed real read", "x", true}, {"a real read at the end", "", true}};
    for (const Read &r : reads) {
        LockProbe probe;
        probe.text = r.input;
        cookie_io_functions_t functions = {probe_read, nullptr, nullptr, nullptr};
        std::FILE *in = fopencookie(&probe, "r", functions);
        ASSERT_NE(in, nullptr);
        probe.stream = in;
        // The read in a thread of its own, which stays until the lock is seen after it, and
        // then lets go of a lock that the read left held: else exit would wait for it.
        std::atomic<bool> done{false}, seen{false};
        bool free = false;
        std::thread reading([&] {
            int number = 0;
            double real = 0;
            if (r.real)
                read_real(in, &real);
            else
                read_integer(in, &number);
            done = true;
            while (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!free)
                funlockfile(in);
        });
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        free = ftrylockfile(in) == 0;
        if (free)
            funlockfile(in);
        seen = true;
        reading.join();
        EXPECT_TRUE(probe.probed && probe.held) << r.name << " read with the stream's lock free";
        EXPECT_TRUE(free) << r.name << " left the stream's lock held";
        std::fclose(in);
    }
}

// The int range's edges, for both signs: within it the value, beyond it the nearest int of the
// parity typed, however many digits follow.
TEST(ReaderIntegers, RangeEdges)
{
    struct Row {
        const char *input;
        int value;
    };
    const Row rows[] = {
        {"2147483647", 2147483647},      {"2147483648", 2147483646},       {"2147483649", 2147483647},
        {"21474836470", 2147483646},     {"21474836471", 2147483647},      {"99999999999999999999", 2147483647},
        {"-2147483647", -2147483647},    {"-2147483648", -2147483647 - 1}, {"-2147483649", -2147483647},
        {"-2147483650", -2147483647 - 1}, {"-21474836480", -2147483647 - 1}, {"-21474836481", -2147483647},
        {"+00000000002147483647", 2147483647},
    };
    for (const Row &r : rows) {
        std::string text = r.input;
        std::FILE *in = fmemopen(&text[0], text.size(), "r");
        ASSERT_NE(in, nullptr);
        int number = 0;
        EXPECT_TRUE(read_integer(in, &number)) << r.input;
        EXPECT_EQ(number, r.value) << r.input;
        std::fclose(in);
    }
}

// A stream whose first read fails (-1) or ends (0), and whose later ones give an answer.
struct Faltering {
    ssize_t first;
    bool started = false;
    std::string text = "12 3.5";
    std::size_t at = 0;
};

ssize_t faltering_read(void *cookie, char *buffer, std::size_t size)
{
    Faltering &f = *static_cast<Faltering *>(cookie);
    if (!f.started) {
        f.started = true;
        return f.first;
    }
    return hand_out(f.text, f.at, buffer, size);
}

// Each reader started on a stream whose error indicator alone, or end-of-file indicator alone,
// is set: it fails and leaves the answer that the stream would give next unread.
TEST(ReaderIndicators, EitherAloneEndsTheInput)
{
    struct Row {
        const char *name;
        ssize_t first;
        bool real;
    };
    const Row rows[] = {{"error, an integer", -1, false},
                        {"error, a real", -1, true},
                        {"end of file, an integer", 0, false},
                        {"end of file, a real", 0, true}};
    for (const Row &r : rows) {
        Faltering f{r.first};
        cookie_io_functions_t functions = {faltering_read, nullptr, nullptr, nullptr};
        std::FILE *in = fopencookie(&f, "r", functions);
        ASSERT_NE(in, nullptr);
        ASSERT_EQ(std::fgetc(in), EOF) << r.name;
        ASSERT_EQ(std::ferror(in) != 0, r.first < 0) << r.name;
        ASSERT_EQ(std::feof(in) != 0, r.first == 0) << r.name;
        int number = 0;
        double real = 0;
        EXPECT_FALSE(r.real ? read_real(in, &real) : read_integer(in, &number)) << r.name;
        std::clearerr(in);
        EXPECT_EQ(std::fgetc(in), '1') << r.name << ": the answer was read";
        std::fclose(in);
    }
}
