// decimal_cost < NUMBERS: converts each line, DIGITSeN as bench/hardest_decimals.py writes it,
// three ways: the readers' rounding alone (reader::decimal_value, on the digits as the scan
// leaves them), the readers' whole read from a stream (read_real, the scan included), and the
// C library's strtod. Each runs inside a call of measured(), the only place bench/run's
// callgrind counts, dumping as each call starts; the input is made ready outside.
#include "rounding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

volatile double sink; // keeps the results

template <class Conversion> __attribute__((noinline)) void measured(Conversion conversion)
{
    sink = conversion();
}

int main()
{
    char *line = nullptr;
    std::size_t size = 0;
    ssize_t length;
    while ((length = getline(&line, &size, stdin)) > 0) {
        if (line[length - 1] == '\n')
            line[--length] = '\0';
        // The scan keeps kept_decimal digits, from the first (never 0 here), and whether a
        // non-zero one followed.
        const char *e = std::strchr(line, 'e');
        if (line[0] < '1' || line[0] > '9' || e == nullptr)
            return 2;
        const int count = static_cast<int>(e - line);
        const int kept = std::min(count, reader::kept_decimal);
        const bool sticky = static_cast<int>(std::strspn(line + kept, "0")) < count - kept;
        const std::int64_t exponent = count + std::atol(e + 1);
        std::FILE *in = fmemopen(line, length, "r");
        if (in == nullptr)
            return 2;
        measured([=] { return reader::decimal_value(false, line, kept, sticky, exponent); });
        measured([=] {
            double value = 0;
            read_real(in, &value);
            return value;
        });
        std::fclose(in);
        measured([=] { return std::strtod(line, nullptr); });
    }
    return 0;
}
