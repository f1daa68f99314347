#include "output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

void start_output()
{
#ifdef SIGPIPE
    // A reader that has gone away ends the program, as it ends any filter, even where the
    // caller left SIGPIPE ignored. Windows has none: there the write fails, and is reported.
    std::signal(SIGPIPE, SIG_DFL);
#endif
    // The programs flush each prompt themselves, so only their result is left for the close,
    // whose errno then says why it failed. A terminal's line buffering, or Windows' writing to
    // a character device at every call, would write it earlier, and its errno could be gone by
    // the end.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
}

bool output_written(const char *program)
{
    // glibc, musl and the Windows runtime write what is left again after a failed write, so the
    // close fails too where an earlier write did, for the same reason. The close itself may be
    // where the failure shows (a network file system).
    const bool failed_before = std::ferror(stdout) != 0;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    const int reason = closed ? 0 : errno;
    if (closed && !failed_before)
        return true;
    if (reason != 0)
        std::fprintf(stderr, "%s: cannot write the output: %s\n", program, std::strerror(reason));
    else // an earlier write failed and the rest got out: that write's reason is gone
        std::fprintf(stderr, "%s: cannot write the output\n", program);
    return false;
}
