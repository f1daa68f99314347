#include <cctype>
#include <csignal>
#include <cstdio>

// Reads one integer with the grammar of "%d": white space, an optional sign, decimal digits;
// the first character that cannot continue the number stays in the input. Unlike "%d" it never
// overflows and keeps the parity of the number as typed, whatever its length: a value beyond
// the int range is stored as the nearest int of the same parity. Without a digit nothing is
// stored.
static void read_number(int *number)
{
    int c;
    do {
        c = std::getchar();
    } while (c != EOF && std::isspace(c));

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getchar();
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF)
            std::ungetc(c, stdin);
        return;
    }

    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    int last_digit = 0;
    for (; c != EOF && std::isdigit(c); c = std::getchar()) {
        last_digit = c - '0';
        if (magnitude <= limit) // past the limit only the last digit matters
            magnitude = magnitude * 10 + last_digit;
    }
    if (c != EOF)
        std::ungetc(c, stdin);

    if (magnitude > limit)
        magnitude = limit % 2 == last_digit % 2 ? limit : limit - 1;
    *number = static_cast<int>(negative ? -magnitude : magnitude);
}

int main()
{
#ifdef SIGPIPE
    // A reader that has gone away makes the writes fail quietly instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    int first = 0;
    int second = 0;
    int third = 0;

    std::printf("enter the first number  : ");
    std::fflush(stdout);
    read_number(&first);
    std::printf("enter the second number  : ");
    std::fflush(stdout);
    read_number(&second);
    std::printf("enter the third number  : ");
    std::fflush(stdout);
    read_number(&third);

    int first_remainder = first % 2;
    int second_remainder = second % 2;
    int third_remainder = third % 2;

    if (first_remainder == 0 && second_remainder == 0 && third_remainder == 0)
        std::printf(" You have entered three even numbers");
    else if (first_remainder != 0 && second_remainder != 0 && third_remainder != 0)
        std::printf(" You have entered three odd numbers.");
    else
        std::printf("You have entered a mixture of odd and even numbers");
    return 0;
}
