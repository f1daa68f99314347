#include "output.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Replaces the first length characters of text in place: letters swap case, digits advance
// with 9 wrapping to 0, everything else becomes '#'.
static void modify(char *text, int length)
{
    for (int i = 0; i < length; i++) {
        // <cctype> takes the value of an unsigned char: a plain char above 127 may be negative.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalpha(c)) {
            if (std::isupper(c))
                text[i] = static_cast<char>(std::tolower(c));
            else if (std::islower(c))
                text[i] = static_cast<char>(std::toupper(c));
        } else if (std::isalnum(c)) {
            text[i] = c == '9' ? '0' : static_cast<char>(c + 1);
        } else {
            text[i] = '#';
        }
    }
}

int main()
{
    start_output();
    char text[100];

    std::printf("Enter text >");
    std::fflush(stdout);
    // At most 99 characters are read; the rest of a longer line stays unread. End of input
    // before any character, or a read error, leaves the text empty.
    text[sizeof text - 1] = 'x';
    if (std::fgets(text, sizeof text, stdin) == nullptr)
        text[0] = '\0';
    // fgets stops after 99 characters, before the newline of a line of exactly 99: that newline
    // still belongs to the line. The last byte shows whether 99 were read, zero bytes or not.
    if (text[sizeof text - 1] == '\0' && text[sizeof text - 2] != '\n') {
        int next = std::getchar();
        if (next != '\n' && next != EOF)
            std::ungetc(next, stdin);
    }
    text[std::strcspn(text, "\n")] = '\0';

    std::puts("\nThe modified text is ");
    int length = static_cast<int>(std::strlen(text));
    modify(text, length);
    std::puts(text);
    return output_written("modtext") ? 0 : 1;
}
