#include "output.h"
#include "reader.h"

#include <cstdio>

int main()
{
    start_output();
    // A read that fails stores nothing and leaves its 0. Any number of digits is read, and a
    // value beyond the int range keeps the parity typed.
    int first = 0;
    int second = 0;
    int third = 0;

    std::printf("enter the first number  : ");
    std::fflush(stdout);
    read_integer(stdin, &first);
    std::printf("enter the second number  : ");
    std::fflush(stdout);
    read_integer(stdin, &second);
    std::printf("enter the third number  : ");
    std::fflush(stdout);
    read_integer(stdin, &third);

    int first_remainder = first % 2;
    int second_remainder = second % 2;
    int third_remainder = third % 2;

    if (first_remainder == 0 && second_remainder == 0 && third_remainder == 0)
        std::printf(" You have entered three even numbers");
    else if (first_remainder != 0 && second_remainder != 0 && third_remainder != 0)
        std::printf(" You have entered three odd numbers.");
    else
        std::printf("You have entered a mixture of odd and even numbers");
    return output_written("parity") ? 0 : 1;
}
