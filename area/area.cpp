#include <csignal>
#include <cstdio>

int main()
{
#ifdef SIGPIPE
    // A reader that has gone away makes the writes fail quietly instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Input that ends before the letter leaves 0 here, which takes the error branch.
    char letter = 0;

    std::puts("Enter an English alphabet");
    std::fflush(stdout);
    std::scanf("%c", &letter);

    if (letter == 'R') {
        double length = 0.0;
        double width = 0.0;
        std::printf("enter the length  : ");
        std::fflush(stdout);
        std::scanf("%lf", &length);
        std::printf("enter the width  : ");
        std::fflush(stdout);
        std::scanf("%lf", &width);
        double area = length * width;
        std::printf("the area is %lf", area);
    } else if (letter == 'T') {
        double base = 0.0;
        double height = 0.0;
        std::printf("enter the base: ");
        std::fflush(stdout);
        std::scanf("%lf", &base);
        std::printf("enter the hight: ");
        std::fflush(stdout);
        std::scanf("%lf", &height);
        double area = (base * 0.5) * height;
        std::printf("the area is %lf", area);
    } else {
        std::printf("error");
    }
    return 0;
}
