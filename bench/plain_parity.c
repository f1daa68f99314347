/* parity's dialogue as a plain C program would run it, with scanf: what bench/run sets the
   program's instruction count beside. */
#include <signal.h>
#include <stdio.h>

int main(void)
{
    int failed;
    int first = 0, second = 0, third = 0;

    signal(SIGPIPE, SIG_DFL);
    printf("enter the first number  : ");
    fflush(stdout);
    if (scanf("%d", &first) != 1)
        first = 0;
    printf("enter the second number  : ");
    fflush(stdout);
    if (scanf("%d", &second) != 1)
        second = 0;
    printf("enter the third number  : ");
    fflush(stdout);
    if (scanf("%d", &third) != 1)
        third = 0;
    if (first % 2 == 0 && second % 2 == 0 && third % 2 == 0)
        printf(" You have entered three even numbers");
    else if (first % 2 != 0 && second % 2 != 0 && third % 2 != 0)
        printf(" You have entered three odd numbers.");
    else
        printf("You have entered a mixture of odd and even numbers");
    failed = ferror(stdout);
    if (fclose(stdout) != 0 || failed) {
        perror("parity: cannot write the output");
        return 1;
    }
    return 0;
}
