#include "output.h"

#include <cerrno>
// wasi-libc refuses <signal.h> without its emulation of signals, which WASI does not have.
#ifndef __wasi__
#include <csignal>
#endif
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

void start_output()
{
#ifdef SIGPIPE
    // A reader that has gone away ends the program, as it ends any filter, even where the
    // caller left SIGPIPE ignored. Windows has none: there the write fails, and is reported.
    std::signal(SIGPIPE, SIG_DFL);
#endif
#ifdef _WIN32
    // Windows' runtime writes to any character device at every call, as to a console, so a
    // write that failed there would be over by the close, and its errno perhaps gone. Away
    // from a console the output waits, as the C libraries of other systems keep it away from a
    // terminal, for the programs' flushes after their prompts, and for the close.
    DWORD mode;
    if (GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))), &mode) == 0)
        std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
#endif
}

bool output_written(const char *program)
{
    // Away from a terminal the output is fully buffered, and after a failed write glibc, musl
    // and the Windows runtime still write what comes next at the next flush: an output that is
    // full, closed or broken fails again at the close, with errno its own. The close itself
    // may be where a failure shows (a network file system).
    const bool failed_before = std::ferror(stdout) != 0;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    const int reason = closed ? 0 : errno;
    if (closed && !failed_before)
        return true;
    if (reason != 0)
        std::fprintf(stderr, "%s: cannot write the output: %s\n", program, std::strerror(reason));
    else // an earlier write failed, and nothing was left to fail again (at a terminal gone)
        std::fprintf(stderr, "%s: cannot write the output\n", program);
    return false;
}
