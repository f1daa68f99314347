// Runs on the target, natively or under qemu-user or Wine: reads records of answers with the
// outcomes that the host expects (reader_outcome.h) on standard input, reads each answer with
// our readers from a file of its own, and writes one line for each outcome that differs.
// Ends with "checked N answers, M differ" and status 1 if any differ. Like the programs, it
// takes nothing from the C++ library, so that it runs wherever they do (musl, say).
#include "reader_outcome.h"
#include "visible.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#define truncate_file(in, size) _chsize(_fileno(in), size)
#else
#include <unistd.h>
#define truncate_file(in, size) ftruncate(fileno(in), size)
#endif

using namespace reader_outcome;

namespace {

// Reads the answer from the scratch file, open in binary mode so that every byte arrives as
// it is, and cut to the answer's length so that it ends where the answer does.
Outcome outcome_of(Conversion conversion, const char *input, std::size_t size, std::FILE *in)
{
    Outcome o;
    if (std::fseek(in, 0, SEEK_SET) != 0 || std::fwrite(input, 1, size, in) != size ||
        std::fflush(in) != 0 || truncate_file(in, static_cast<long>(size)) != 0 ||
        std::fseek(in, 0, SEEK_SET) != 0) {
        std::fprintf(stderr, "cannot write the scratch file\n");
        std::exit(2);
    }
    o.stored = read_by_ours(conversion, in, o.bits);
    long rest = 0;
    o.next = std::fgetc(in);
    if (o.next != EOF)
        for (rest = 1; std::fgetc(in) != EOF; rest++) {
        }
    o.consumed = static_cast<long>(size) - rest;
    return o;
}

// The answer as driver::visible_start() shows it.
void print_visible_start(const char *bytes, std::size_t size, std::size_t limit)
{
    char code[5];
    std::putchar('"');
    for (std::size_t i = 0; i < size && i < limit; i++)
        std::fputs(driver::visible_byte(static_cast<unsigned char>(bytes[i]), code), stdout);
    std::putchar('"');
    if (size > limit)
        std::printf("... (%lu bytes)", static_cast<unsigned long>(size));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: reader_check SCRATCH-FILE < RECORDS\n");
        return 2;
    }
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::FILE *scratch = std::fopen(argv[1], "w+b");
    if (scratch == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    long checked = 0;
    long differ = 0;
    // Never null, even for an empty answer: fwrite is given it.
    std::size_t room = 4096;
    char *input = static_cast<char *>(std::malloc(room));
    for (;;) {
        char kind = 0;
        unsigned long size = 0;
        int stored = 0;
        unsigned long long bits = 0;
        Outcome expected;
        if (std::scanf(" %c %lu %d %llx %ld %d", &kind, &size, &stored, &bits, &expected.consumed, &expected.next) != 6)
            break;
        if (std::getchar() != '\n')
            break;
        expected.stored = stored != 0;
        expected.bits = bits;
        if (size > room) {
            room = size;
            std::free(input);
            input = static_cast<char *>(std::malloc(room));
        }
        if (input == nullptr) {
            std::fprintf(stderr, "no memory for an answer of %lu bytes\n", size);
            return 2;
        }
        if (size > 0 && std::fread(input, 1, size, stdin) != size)
            break;
        Conversion conversion = kind == 'I' ? Conversion::integer : Conversion::real;
        Outcome ours = outcome_of(conversion, input, size, scratch);
        if (!same(conversion, expected, ours)) {
            differ++;
            std::printf("answer %ld (%s) ", checked, kind == 'I' ? "%d" : "%lf");
            print_visible_start(input, size, 120);
            std::printf("\n  %s\n  %s\n", describe("expected", expected).text, describe("reader  ", ours).text);
        }
        checked++;
    }
    std::free(input);
    std::fclose(scratch);
    std::remove(argv[1]);
    std::printf("checked %ld answers, %ld differ\n", checked, differ);
    return differ == 0 ? 0 : 1;
}
