/* area's dialogue as a plain C program would run it, with scanf. */
#include <signal.h>
#include <stdio.h>

int main(void)
{
    int failed;
    char letter = 0;
    double first = 0.0, second = 0.0;

    signal(SIGPIPE, SIG_DFL);
    puts("Enter an English alphabet");
    fflush(stdout);
    if (scanf("%c", &letter) != 1)
        letter = 0;
    if (letter == 'R') {
        printf("enter the length  : ");
        fflush(stdout);
        if (scanf("%lf", &first) != 1)
            first = 0.0;
        printf("enter the width  : ");
        fflush(stdout);
        if (scanf("%lf", &second) != 1)
            second = 0.0;
        printf("the area is %lf", first * second);
    } else if (letter == 'T') {
        printf("enter the base: ");
        fflush(stdout);
        if (scanf("%lf", &first) != 1)
            first = 0.0;
        printf("enter the hight: ");
        fflush(stdout);
        if (scanf("%lf", &second) != 1)
            second = 0.0;
        printf("the area is %lf", (first * 0.5) * second);
    } else {
        printf("error");
    }
    failed = ferror(stdout);
    if (fclose(stdout) != 0 || failed) {
        perror("area: cannot write the output");
        return 1;
    }
    return 0;
}
