/* segment's dialogue as a plain C program would run it, with scanf. */
#include <math.h>

#include "plain.h"

/* Reads two points, both x values before the y values, then prints their slope, mid-point and
   distance. */
int main(void)
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    signal(SIGPIPE, SIG_DFL);
    ASK("enter x1: ", "%lf", x1);
    ASK("enter x2: ", "%lf", x2);
    ASK("enter y1: ", "%lf", y1);
    ASK("enter y2: ", "%lf", y2);
    double dx = x1 - x2;
    double dy = y1 - y2;
    /* Equal x values make dx 0: IEEE division then gives an infinity, or a NaN where dy is 0 too. */
    printf("the slope is %lf ", dy / dx);
    printf("\nthe mid-point of x is:%f", (x1 + x2) / 2);
    printf(" \nthe mid-point of y is: %f", (y1 + y2) / 2);
    printf("\nthe distane of the line is :%f", sqrt(dy * dy + dx * dx));
    return finish("segment: cannot write the output");
}
