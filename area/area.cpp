#include "output.h"
#include "reader.h"

#include <cstdio>

int main()
{
    start_output();
    char letter = 0;

    std::puts("Enter an English alphabet");
    std::fflush(stdout);
    // One byte, white space too, as "%c" reads it, but without scanf, which on MinGW-w64 links
    // in the C runtime's conversion of numbers. Input that ends before the letter stores
    // nothing: 0 takes the error branch.
    const int first = std::getchar();
    if (first != EOF)
        letter = static_cast<char>(first);

    // The dimensions are read as "%lf" reads them, but in bounded memory however long they
    // are; one whose read fails keeps its 0.0.
    if (letter == 'R') {
        double length = 0.0;
        double width = 0.0;
        std::printf("enter the length  : ");
        std::fflush(stdout);
        read_real(stdin, &length);
        std::printf("enter the width  : ");
        std::fflush(stdout);
        read_real(stdin, &width);
        double area = length * width;
        std::printf("the area is %lf", area);
    } else if (letter == 'T') {
        double base = 0.0;
        double height = 0.0;
        std::printf("enter the base: ");
        std::fflush(stdout);
        read_real(stdin, &base);
        std::printf("enter the hight: ");
        std::fflush(stdout);
        read_real(stdin, &height);
        // Halved before it is multiplied: base * height overflows where the area need not
        // (a base of 1e308, a height of 1.9).
        double area = (base * 0.5) * height;
        std::printf("the area is %lf", area);
    } else {
        std::printf("error");
    }
    return output_written("area") ? 0 : 1;
}
