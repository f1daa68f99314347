/* area's dialogue as a plain C program would run it, with scanf. */
#include "plain.h"

/* One letter picks the branch: R multiplies the two answers, T multiplies half the first by the
   second, and others print error. */
int main(void)
{
    char letter = 0;
    double first = 0.0, second = 0.0;

    signal(SIGPIPE, SIG_DFL);
    ASK("Enter an English alphabet\n", "%c", letter);
    if (letter == 'R') {
        ASK("enter the length  : ", "%lf", first);
        ASK("enter the width  : ", "%lf", second);
        printf("the area is %lf", first * second);
    } else if (letter == 'T') {
        ASK("enter the base: ", "%lf", first);
        ASK("enter the hight: ", "%lf", second);
        /* Halving first keeps a base of 1e308 and a height of 1.9 finite, at 9.5e307. */
        printf("the area is %lf", (first * 0.5) * second);
    } else {
        printf("error");
    }
    return finish("area: cannot write the output");
}
