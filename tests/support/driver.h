// Starts a built program as a child process, feeds its standard input and collects its
// standard output and standard error.
#pragma once

#include "visible.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace driver {

// One row of a program's table: what goes in, the exact bytes that must come out.
struct Case {
    const char *name; // says what the case shows; letters, digits and '_' only
    std::string input;
    std::string output;
    // What the program leaves of its input for the next reader, where the row pins it: the
    // program is then run a second time, with its input a regular file.
    std::optional<std::string> unread = std::nullopt;
    // Where Windows differs, beyond writing "\n" as "\r\n": its text mode reads "\r\n" as
    // "\n" and Ctrl-Z as end of input.
    std::optional<std::string> windows_output = std::nullopt;
};

inline void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }
inline std::string case_name(const testing::TestParamInfo<Case> &info) { return info.param.name; }

struct Result {
    std::string out;
    std::string err;
    std::string unread; // with the input a regular file: what is left after the program
    bool exited = false; // false: killed by a signal, or stopped for taking too long
    int status = -1;     // exit status when exited, else the signal number
    bool timed_out = false;
};

// file: standard input is a regular file holding the input, so that what the program leaves
// unread can be seen. read_error: standard input is a folder, which every read fails on.
enum class Stream { pipe, closed, dev_full, reader_gone, file, read_error };

struct Options {
    Stream in = Stream::pipe;
    Stream out = Stream::pipe;
    std::chrono::milliseconds limit{20000};
    std::vector<std::string> arguments = {}; // given to the program after its name
    bool sigpipe_ignored = false; // started with SIGPIPE ignored, as some callers leave it
};

// The programs are this build's, unless DIALOGUE_PROGRAM_DIR, DIALOGUE_EXE_SUFFIX and
// DIALOGUE_LAUNCHER (a command put in front, such as wine or qemu-aarch64; by default the
// launcher.txt that a cross build writes beside its programs) point the same tests at another
// build. DIALOGUE_TARGET names what it runs on: windows, wasm32-wasi or a GNU triplet.
bool target_is_windows();
// A new empty file in the test build's folder, for the test to remove: tests write nowhere else.
std::string scratch_file(const char *prefix);

// How the target's printf spells the not-a-number that 0/0 gives: the one place that knows.
std::string nan_printed();
// Why a write fails where the pipe's reader has gone, on a target without SIGPIPE; empty where
// the program is killed by SIGPIPE instead.
std::string broken_pipe_error();
// The C library's own "%f" of a value, for results whose many digits are its affair.
std::string fixed(double value);
// Output as the target writes it, and input as its runtime hands it to the program: Windows'
// text mode writes "\n" as "\r\n", reads "\r\n" as "\n" and ends the input at a Ctrl-Z.
std::string as_written(const std::string &output);
std::string as_read(const std::string &input);

// Runs the program to its end with all of the input given at once, then its input closed; started
// again, at most three times, each counted, where the launcher (Wine) failed to start it.
Result run(const std::string &program, const std::string &input, const Options &options = {});

// A gtest failure message for a run that did not give the expected bytes, or "" if it did.
std::string mismatch(const std::string &input, const std::string &expected, const Result &r);

// Runs the program and checks the exact output (as the target writes it), exit status 0 and
// an empty standard error; for a row, with the output that it expects of the target.
testing::AssertionResult gives(const std::string &program, const std::string &input, const std::string &output);
testing::AssertionResult gives(const std::string &program, const Case &c);

struct Exchange {
    std::string prompt;
    std::string answer;
};

// Runs the program on pipes, sending each answer (if any) once the output so far is exactly the
// prompts so far as the target writes them; then closes its input and checks that it ends with
// status 0, writing nothing more, nor anything on standard error. Started again as run() is,
// before the first answer.
testing::AssertionResult converses(const std::string &program, const std::vector<Exchange> &exchanges);

// Runs the program on a pseudo-terminal, typing each answer once the screen ends with its prompt,
// and checks that it ends with status 0 and the screen given: its text, the terminal's echo and
// "\r\n" line endings; under Wine, what its console's escape sequences draw.
testing::AssertionResult at_console(const std::string &program, const std::vector<Exchange> &steps,
                                    const std::string &screen);

} // namespace driver
