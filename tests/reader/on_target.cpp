// Runs on the target, natively or under qemu-user or Wine: reads records of answers with the
// outcomes that the host expects (outcome.h) on standard input, reads each answer with
// our readers from a file of its own, and writes one line for each outcome that differs.
// Ends with "checked N answers, M differ" and status 1 if any differ. With --append-after-end,
// each answer's file, once read to its end, is also given one more answer through another
// handle, which the readers must leave unread (after_the_end). Like the programs, it takes
// nothing from the C++ library, so that it runs wherever they do (musl, say).
#include "outcome.h"
#include "visible.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// With the file read to its end, appends "8\n" to it through another handle: each of the next
// two reads must fail and leave the position where it was. Asking the position is what makes
// Wine's msvcrt read on past the end, so there the second read is the one that tells. Once the
// end-of-file indicator is cleared, the answer must be there to read: a reader that read on
// would have found it. Returns what went wrong, or null.
const char *after_the_end(Conversion conversion, std::FILE *in, const char *path, long size)
{
    std::FILE *more = std::fopen(path, "ab");
    if (more == nullptr || std::fputs("8\n", more) == EOF || std::fclose(more) != 0) {
        std::fprintf(stderr, "cannot append to the scratch file\n");
        std::exit(2);
    }
    std::uint64_t bits = 0;
    for (int read = 0; read < 2; read++) {
        if (read_by_ours(conversion, in, bits))
            return "read the answer appended after the end";
        if (std::ftell(in) != size)
            return "consumed some of what was appended after the end";
    }
    std::clearerr(in);
    std::uint64_t eight = 8;
    const double eight_real = 8.0;
    if (conversion == Conversion::real)
        std::memcpy(&eight, &eight_real, sizeof eight);
    if (!read_by_ours(conversion, in, bits) || bits != eight)
        return "the answer appended was not there to read once the end-of-file indicator was cleared";
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    const bool append_after_end = argc == 3 && std::strcmp(argv[1], "--append-after-end") == 0;
    if (argc != 2 && !append_after_end) {
        std::fprintf(stderr, "usage: reader_check [--append-after-end] SCRATCH-FILE < RECORDS\n");
        return 2;
    }
    const char *path = argv[argc - 1];
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::FILE *scratch = std::fopen(path, "w+b");
    if (scratch == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", path);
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
        const char *format = kind == 'I' ? "%d" : "%lf";
        if (!same(conversion, expected, ours)) {
            differ++;
            std::printf("answer %ld (%s) ", checked, format);
            print_visible_start(input, size, 120);
            std::printf("\n  %s\n  %s\n", describe("expected", expected).text, describe("reader  ", ours).text);
        } else if (append_after_end) {
            if (const char *wrong = after_the_end(conversion, scratch, path, static_cast<long>(size))) {
                differ++;
                std::printf("answer %ld (%s) ", checked, format);
                print_visible_start(input, size, 120);
                std::printf("\n  %s\n", wrong);
            }
        }
        checked++;
    }
    std::free(input);
    std::fclose(scratch);
    std::remove(path);
    std::printf("checked %ld answers, %ld differ\n", checked, differ);
    return differ == 0 ? 0 : 1;
}
