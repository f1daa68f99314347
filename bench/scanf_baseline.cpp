// scanf_baseline d|lf: reads three answers with the C library's "%d" or "%lf", as the programs
// would without their own reader, so that bench/run can set the two side by side.
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "d") == 0) {
        int number = 0;
        for (int i = 0; i < 3; i++)
            if (std::scanf("%d", &number) != 1)
                break; // every later read would fail at once
        std::printf("%d", number);
    } else {
        double number = 0.0;
        for (int i = 0; i < 3; i++)
            if (std::scanf("%lf", &number) != 1)
                break;
        std::printf("%f", number);
    }
    return 0;
}
