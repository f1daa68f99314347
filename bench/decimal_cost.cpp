// decimal_cost < NUMBERS: converts each line, a decimal number, three ways: the readers'
// rounding alone (reader::decimal_value, on the digits as the scan leaves them), the readers'
// whole read from a stream (read_real, the scan included), and the C library's strtod. Each
// conversion is a function of its own, so that callgrind can count it alone (bench/run
// collects only inside them and dumps before each mark()); the input is made ready outside.
#include "rounding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Digits {
    bool negative = false;
    std::string digits; // from the first non-zero one, at most kept_decimal of them
    bool sticky = false;
    std::int64_t exponent = 0; // of 0.DIGITS times 10^exponent
};

// [-]DIGITS[.DIGITS][eN], as the scan would leave it.
Digits split(const std::string &text)
{
    Digits d;
    std::size_t i = 0;
    d.negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        i++;
    bool point = false;
    bool started = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; i++) {
        const char c = text[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (!started && c == '0') {
            if (point)
                d.exponent--;
            continue;
        }
        started = true;
        if (!point)
            d.exponent++;
        if (d.digits.size() < static_cast<std::size_t>(reader::kept_decimal))
            d.digits += c;
        else
            d.sticky |= c != '0';
    }
    if (i < text.size())
        d.exponent += std::atol(text.c_str() + i + 1);
    return d;
}

} // namespace

extern "C" {
// Not inlined, so that each is a function that callgrind counts alone; the volatile sink
// keeps the results.
volatile double sink;

__attribute__((noinline)) void mark()
{
    sink = 0;
}

__attribute__((noinline)) void cost_rounding(const Digits *d)
{
    sink = reader::decimal_value(d->negative, d->digits.data(), static_cast<int>(d->digits.size()), d->sticky,
                                 d->exponent);
}

__attribute__((noinline)) void cost_read(std::FILE *in)
{
    double value = 0;
    read_real(in, &value);
    sink = value;
}

__attribute__((noinline)) void cost_strtod(const char *text)
{
    sink = std::strtod(text, nullptr);
}
}

int main()
{
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        const Digits d = split(line);
        std::string copy = line;
        std::FILE *in = fmemopen(&copy[0], copy.size(), "r");
        if (in == nullptr)
            return 2;
        mark();
        cost_rounding(&d);
        mark();
        cost_read(in);
        std::fclose(in);
        mark();
        cost_strtod(line.c_str());
        line.clear();
    }
    return 0;
}
