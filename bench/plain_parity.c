/* parity's dialogue as a plain C program would run it, with scanf: what bench/run sets the
   program's instruction count beside. */
#include "plain.h"

int main(void)
{
    int first = 0, second = 0, third = 0;

    signal(SIGPIPE, SIG_DFL);
    ASK("enter the first number  : ", "%d", first);
    ASK("enter the second number  : ", "%d", second);
    ASK("enter the third number  : ", "%d", third);
    if (first % 2 == 0 && second % 2 == 0 && third % 2 == 0)
        printf(" You have entered three even numbers");
    else if (first % 2 != 0 && second % 2 != 0 && third % 2 != 0)
        printf(" You have entered three odd numbers.");
    else
        printf("You have entered a mixture of odd and even numbers");
    return finish("parity: cannot write the output");
}
