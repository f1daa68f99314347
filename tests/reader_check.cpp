// Runs on the target, natively or under qemu-user or Wine: reads records of answers with the
// outcomes that the host expects (reader_outcome.h) on standard input, reads each answer with
// our readers from a file of its own, and writes one line for each outcome that differs.
// Ends with "checked N answers, M differ" and status 1 if any differ.
#include "reader_outcome.h"
#include "visible.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
Outcome outcome_of(Conversion conversion, const std::string &input, std::FILE *in)
{
    Outcome o;
    if (std::fseek(in, 0, SEEK_SET) != 0 || std::fwrite(input.data(), 1, input.size(), in) != input.size() ||
        std::fflush(in) != 0 || truncate_file(in, static_cast<long>(input.size())) != 0 ||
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
    o.consumed = static_cast<long>(input.size()) - rest;
    return o;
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
        std::string input(size, '\0');
        if (size > 0 && std::fread(&input[0], 1, size, stdin) != size)
            break;
        Conversion conversion = kind == 'I' ? Conversion::integer : Conversion::real;
        Outcome ours = outcome_of(conversion, input, scratch);
        if (!same(conversion, expected, ours)) {
            differ++;
            std::printf("answer %ld (%s) %s\n  %s\n  %s\n", checked, kind == 'I' ? "%d" : "%lf", driver::visible_start(input, 120).c_str(),
                        describe("expected", expected).c_str(), describe("reader  ", ours).c_str());
        }
        checked++;
    }
    std::fclose(scratch);
    std::remove(argv[1]);
    std::printf("checked %ld answers, %ld differ\n", checked, differ);
    return differ == 0 ? 0 : 1;
}
