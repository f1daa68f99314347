/* What the plain C ports of the dialogues share: a prompt and its answer read with scanf, and
   the end, as the programs end. */
#include <signal.h>
#include <stdio.h>

/* A read that fails leaves 0. */
#define ASK(prompt, format, answer)         \
    do {                                    \
        printf(prompt);                     \
        fflush(stdout);                     \
        if (scanf(format, &(answer)) != 1)  \
            (answer) = 0;                   \
    } while (0)

static int finish(const char *message)
{
    int failed = ferror(stdout);
    if (fclose(stdout) != 0 || failed) {
        perror(message);
        return 1;
    }
    return 0;
}
