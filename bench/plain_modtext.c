/* modtext's dialogue as a plain C program would run it, with fgets. */
#include <ctype.h>
#include <string.h>

#include "plain.h"

/* Reads one line of at most 99 characters, changes it in place through modify and prints the
   result. */
static void modify(char *text, int length)
{
    for (int i = 0; i < length; i++) {
        /* The ctype functions take an unsigned char's value; a negative char would be undefined
           there. */
        unsigned char c = (unsigned char)text[i];
        if (isupper(c))
            text[i] = (char)tolower(c);
        else if (islower(c))
            text[i] = (char)toupper(c);
        else if (isdigit(c))
            text[i] = c == '9' ? '0' : (char)(c + 1);
        else
            text[i] = '#';
    }
}

int main(void)
{
    char text[100] = "";

    signal(SIGPIPE, SIG_DFL);
    printf("Enter text >");
    fflush(stdout);
    if (fgets(text, sizeof text, stdin) == NULL)
        text[0] = '\0';
    /* Cuts at the newline, if there is one, which modify would otherwise turn into '#'. */
    text[strcspn(text, "\n")] = '\0';
    puts("\nThe modified text is ");
    modify(text, (int)strlen(text));
    puts(text);
    return finish("modtext: cannot write the output");
}
