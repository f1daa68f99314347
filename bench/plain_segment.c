/* segment's dialogue as a plain C program would run it, with scanf. */
#include <math.h>
#include <signal.h>
#include <stdio.h>

int main(void)
{
    int failed;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    signal(SIGPIPE, SIG_DFL);
    printf("enter x1: ");
    fflush(stdout);
    if (scanf("%lf", &x1) != 1)
        x1 = 0.0;
    printf("enter x2: ");
    fflush(stdout);
    if (scanf("%lf", &x2) != 1)
        x2 = 0.0;
    printf("enter y1: ");
    fflush(stdout);
    if (scanf("%lf", &y1) != 1)
        y1 = 0.0;
    printf("enter y2: ");
    fflush(stdout);
    if (scanf("%lf", &y2) != 1)
        y2 = 0.0;
    double dx = x1 - x2;
    double dy = y1 - y2;
    printf("the slope is %lf ", dy / dx);
    printf("\nthe mid-point of x is:%f", (x1 + x2) / 2);
    printf(" \nthe mid-point of y is: %f", (y1 + y2) / 2);
    printf("\nthe distane of the line is :%f", sqrt(dy * dy + dx * dx));
    failed = ferror(stdout);
    if (fclose(stdout) != 0 || failed) {
        perror("segment: cannot write the output");
        return 1;
    }
    return 0;
}
