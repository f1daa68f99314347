#include "output.h"
#include "reader.h"

#include <cmath>
#include <cstdio>

int main()
{
    start_output();
    // An answer whose read fails keeps its 0.0. Answers are read as "%lf" reads them, but in
    // bounded memory however long they are.
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;

    std::printf("enter x1: ");
    std::fflush(stdout);
    read_real(stdin, &x1);
    std::printf("enter x2: ");
    std::fflush(stdout);
    read_real(stdin, &x2);
    std::printf("enter y1: ");
    std::fflush(stdout);
    read_real(stdin, &y1);
    std::printf("enter y2: ");
    std::fflush(stdout);
    read_real(stdin, &y2);

    double dx = x1 - x2;
    double dy = y1 - y2;
    double slope = dy / dx;
    // The slope's line and the mid-point of x's line each end in a space: the one after "%lf"
    // here and the one before the newline that starts the mid-point of y's line.
    std::printf("the slope is %lf ", slope);

    double mid_x = (x1 + x2) / 2;
    double mid_y = (y1 + y2) / 2;
    double sum_of_squares = dy * dy + dx * dx;
    double distance = std::sqrt(sum_of_squares);
    std::printf("\nthe mid-point of x is:%f", mid_x);
    std::printf(" \nthe mid-point of y is: %f", mid_y);
    std::printf("\nthe distane of the line is :%f", distance);
    return output_written("segment") ? 0 : 1;
}
