#include "driver.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace driver {

using Clock = std::chrono::steady_clock;

namespace {

std::string env_or(const char *name, const std::string &fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// Split at spaces: the launcher is a plain command such as "wine" or "qemu-x86_64 -L /x".
std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> result;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty())
                result.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        result.push_back(word);
    return result;
}

// DIALOGUE_LAUNCHER, or else the launcher.txt that a cross build writes beside its programs.
// Read once: neither changes while the tests run.
std::string read_launcher()
{
    std::string given = env_or("DIALOGUE_LAUNCHER", "");
    if (!given.empty())
        return given;
    std::FILE *file = std::fopen((program_dir() + "/launcher.txt").c_str(), "r");
    if (file == nullptr)
        return "";
    char line[4096] = "";
    if (std::fgets(line, sizeof line, file) == nullptr)
        line[0] = '\0';
    std::fclose(file);
    given = line;
    given.erase(given.find_last_not_of("\r\n") + 1);
    return given;
}

const std::string &launcher()
{
    static const std::string once = read_launcher();
    return once;
}

// What Wine itself writes, on standard output and standard error, when it could not start the
// program at all or lost its wineserver, the program having written nothing. Each seen in a
// few of many thousand starts on a busy machine.
const struct {
    const char *out;
    const char *err;
} launcher_failures[] = {
    {"Application could not be started, or no application associated with the specified file.\n"
     "ShellExecuteEx failed: Internal error.\r\n\n",
     ""},
    {"", "wine client error:0: recvmsg: Connection reset by peer\n"},
};
constexpr int launcher_retries = 3;

// True only for a launcher's own failure, whole and alone: any other byte, on either stream,
// came from the program, and a program's wrong output is never started again.
bool launcher_failed(const std::string &out, const std::string &err)
{
    if (launcher().empty())
        return false;
    for (const auto &failure : launcher_failures)
        if (out == failure.out && err == failure.err)
            return true;
    return false;
}

bool may_become_launcher_failure(const std::string &out)
{
    if (launcher().empty())
        return false;
    for (const auto &failure : launcher_failures)
        if (std::string(failure.out).compare(0, out.size(), out) == 0)
            return true;
    return false;
}

// Every start again is counted where a run shows it: in the test's output, and one line each
// in DIALOGUE_RETRY_LOG (by default launcher-retries.log beside the programs), which CI counts.
void count_retry(const std::string &program, int retry)
{
    std::string line = "the launcher failed to start " + program + " (\"" + launcher() + "\"); started again, " +
                       std::to_string(retry) + " of " + std::to_string(launcher_retries) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    std::string log = env_or("DIALOGUE_RETRY_LOG", program_dir() + "/launcher-retries.log");
    int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (write(fd, line.data(), line.size()) < 0)
            std::fprintf(stderr, "cannot write %s: %s\n", log.c_str(), std::strerror(errno));
        close(fd);
    }
}

int remaining_ms(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Reads what is there from fd into text; closes fd and sets it to -1 at its end.
void drain(int &fd, std::string &text)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        close(fd); // end of file, or EIO from a terminal whose other side has closed
        fd = -1;
        return;
    }
}

void set_nonblocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The child runs with the signal dispositions of a fresh start, unless asked to start with
// SIGPIPE ignored: the tests themselves ignore it, and an ignored signal stays ignored across
// exec.
[[noreturn]] void exec_child(const std::vector<std::string> &command, bool sigpipe_ignored = false)
{
    std::signal(SIGPIPE, sigpipe_ignored ? SIG_IGN : SIG_DFL);
#ifdef CTYPE_CHECK
    // The loader splits LD_PRELOAD at spaces and colons, with no escape, so the library is
    // named by a descriptor: the build folder's path may hold either. Kept above the
    // standard streams, which may have been closed on purpose. Built against this machine's C
    // library, it goes only into programs built for it: not another target's (musl's).
    if (launcher().empty() && env_or("DIALOGUE_TARGET", "").empty()) {
        int library = open(CTYPE_CHECK, O_RDONLY);
        int kept = library < 0 ? -1 : fcntl(library, F_DUPFD, 10);
        if (kept < 0) {
            std::fprintf(stderr, "cannot open %s: %s\n", CTYPE_CHECK, std::strerror(errno));
            _exit(126);
        }
        close(library);
        setenv("LD_PRELOAD", ("/proc/self/fd/" + std::to_string(kept)).c_str(), 1);
    }
#endif
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

// Waits for the child until the deadline, then kills it. Fills exited/status/timed_out.
void reap(int pid, Clock::time_point deadline, Result &r)
{
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return;
        if (Clock::now() >= deadline) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(1000);
    }
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : WTERMSIG(status);
}

// Ends a child that is still running (pid > 0) when its test gave up on it.
void stop(int pid)
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

struct IgnoreSigpipe {
    IgnoreSigpipe() { std::signal(SIGPIPE, SIG_IGN); }
} ignore_sigpipe; // a program that stops reading must not kill the tests

} // namespace

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

std::string case_name(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

testing::AssertionResult gives(const std::string &program, const std::string &input, const std::string &output)
{
    std::string message = mismatch(input, as_written(output), run(program, input));
    if (message.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << program << " gave other output\n" << message;
}

testing::AssertionResult gives(const std::string &program, const Case &c)
{
    const std::string &output = target_is_windows() && c.windows_output ? *c.windows_output : c.output;
    testing::AssertionResult piped = gives(program, c.input, output);
    // glibc gives back at exit what it read ahead of a file, so the next reader starts where
    // the program stopped; the Windows runtime keeps it, and what is unread cannot be seen there.
    if (!piped || !c.unread || target_is_windows())
        return piped;
    Options from_file;
    from_file.in = Stream::file;
    Result r = run(program, c.input, from_file);
    std::string message = mismatch(c.input, as_written(output), r);
    if (message.empty() && r.unread == *c.unread)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << program << ", its input a regular file:\n" << message
                                       << "left unread " << visible(r.unread) << ", expected " << visible(*c.unread);
}

std::string program_dir()
{
    return env_or("DIALOGUE_PROGRAM_DIR", PROGRAM_DIR);
}

std::string scratch_file(const char *prefix)
{
    std::string name = std::string(SCRATCH_DIR) + "/" + prefix + "-XXXXXX";
    int fd = mkstemp(&name[0]);
    if (fd < 0)
        std::abort();
    close(fd);
    return name;
}

std::vector<std::string> command_for(const std::string &program, const std::vector<std::string> &arguments)
{
    std::vector<std::string> command = words(launcher());
    command.push_back(program_dir() + "/" + program +
                      env_or("DIALOGUE_EXE_SUFFIX", ""));
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

bool target_is_windows()
{
    return env_or("DIALOGUE_TARGET", "") == "windows";
}

std::string nan_printed()
{
#if defined(__x86_64__)
    const std::string native = "x86_64-linux-gnu";
#elif defined(__i386__)
    const std::string native = "i686-linux-gnu";
#else
    const std::string native = "";
#endif
    // On x86 the NaN that 0/0 makes has its sign bit set, and glibc and musl write the sign. The
    // other processors make it positive. Windows' runtime writes no sign for any NaN.
    static const struct {
        const char *target;
        const char *spelling;
    } spellings[] = {
        {"x86_64-linux-gnu", "-nan"},      {"i686-linux-gnu", "-nan"},          {"aarch64-linux-gnu", "nan"},
        {"arm-linux-gnueabihf", "nan"},    {"arm-linux-gnueabi", "nan"},        {"powerpc64le-linux-gnu", "nan"},
        {"s390x-linux-gnu", "nan"},        {"mips64el-linux-gnuabi64", "nan"}, {"riscv64-linux-gnu", "nan"},
        {"mipsel-linux-gnu", "nan"},       {"windows", "nan"},                  {"x86_64-linux-musl", "-nan"},
        {"x86_64-linux-musl-static", "-nan"}, {"i686-linux-musl-static", "-nan"},  {"aarch64-linux-musl-static", "nan"},
        {"armv7-linux-musl-static", "nan"}, {"armv6-linux-musl-static", "nan"},
    };
    // WebAssembly leaves a NaN's sign to the processor that runs the module.
    std::string target = env_or("DIALOGUE_TARGET", native);
    if (target == "wasm32-wasi")
        target = native;
    for (const auto &known : spellings)
        if (target == known.target)
            return known.spelling;
    ADD_FAILURE() << "no NaN spelling known for the target '" << target << "': add it to nan_printed()";
    return "?";
}

std::string broken_pipe_error()
{
    if (target_is_windows())
        return "Invalid argument"; // the runtime's errno for the write
    if (env_or("DIALOGUE_TARGET", "") == "wasm32-wasi")
        return "Broken pipe"; // WASI has no signals
    return "";
}

std::string fixed(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string as_written(const std::string &output)
{
    if (!target_is_windows())
        return output;
    std::string result;
    for (char c : output) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

std::string as_read(const std::string &input)
{
    if (!target_is_windows())
        return input;
    std::string result;
    for (std::size_t i = 0; i < input.size() && input[i] != '\x1a'; i++)
        if (!(input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n'))
            result += input[i];
    return result;
}

namespace {

Result run_once(const std::string &program, const std::string &input, const Options &options)
{
    const Clock::time_point deadline = Clock::now() + options.limit;
    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    int err_pipe[2];
    if (options.in == Stream::pipe && pipe(in_pipe) != 0)
        std::abort();
    int in_file = -1; // shares its offset with the child's standard input
    if (options.in == Stream::file) {
        const std::string name = scratch_file("dialogue-input");
        int fd = open(name.c_str(), O_WRONLY);
        if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
            std::abort();
        close(fd);
        in_file = open(name.c_str(), O_RDONLY);
        unlink(name.c_str());
        if (in_file < 0)
            std::abort();
    }
    if ((options.out == Stream::pipe || options.out == Stream::reader_gone) && pipe(out_pipe) != 0)
        std::abort();
    if (pipe(err_pipe) != 0)
        std::abort();
    if (options.out == Stream::reader_gone) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }

    std::vector<std::string> command = command_for(program, options.arguments);
    pid_t pid = fork();
    if (pid == 0) {
        if (options.in == Stream::pipe)
            dup2(in_pipe[0], 0);
        else if (options.in == Stream::file)
            dup2(in_file, 0);
        else if (options.in == Stream::read_error) {
            int folder = open(SCRATCH_DIR, O_RDONLY | O_DIRECTORY);
            if (folder < 0) {
                std::fprintf(stderr, "cannot open %s: %s\n", SCRATCH_DIR, std::strerror(errno));
                _exit(126);
            }
            dup2(folder, 0);
            close(folder);
        } else {
            close(0);
        }
        if (options.out == Stream::dev_full) {
            int full = open("/dev/full", O_WRONLY);
            if (full < 0) {
                std::fprintf(stderr, "cannot open /dev/full: %s\n", std::strerror(errno));
                _exit(126);
            }
            dup2(full, 1);
            close(full);
        } else if (options.out == Stream::closed) {
            close(1);
        } else {
            dup2(out_pipe[1], 1);
        }
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], in_file})
            if (fd > 2)
                close(fd);
        exec_child(command, options.sigpipe_ignored);
    }

    int to_child = -1;
    if (options.in == Stream::pipe) {
        close(in_pipe[0]);
        to_child = in_pipe[1];
        set_nonblocking(to_child);
    }
    int from_out = out_pipe[0];
    if (out_pipe[1] >= 0)
        close(out_pipe[1]);
    close(err_pipe[1]);
    int from_err = err_pipe[0];
    if (from_out >= 0)
        set_nonblocking(from_out);
    set_nonblocking(from_err);

    Result r;
    std::size_t written = 0;
    if (to_child >= 0 && input.empty()) {
        close(to_child);
        to_child = -1;
    }
    while ((to_child >= 0 || from_out >= 0 || from_err >= 0) && Clock::now() < deadline) {
        pollfd fds[3];
        int n = 0;
        int out_index = -1, err_index = -1, in_index = -1;
        if (from_out >= 0) {
            out_index = n;
            fds[n++] = {from_out, POLLIN, 0};
        }
        if (from_err >= 0) {
            err_index = n;
            fds[n++] = {from_err, POLLIN, 0};
        }
        if (to_child >= 0) {
            in_index = n;
            fds[n++] = {to_child, POLLOUT, 0};
        }
        if (poll(fds, static_cast<nfds_t>(n), remaining_ms(deadline)) < 0 && errno != EINTR)
            break;
        if (out_index >= 0 && fds[out_index].revents != 0)
            drain(from_out, r.out);
        if (err_index >= 0 && fds[err_index].revents != 0)
            drain(from_err, r.err);
        if (in_index >= 0 && fds[in_index].revents != 0) {
            ssize_t sent = write(to_child, input.data() + written, input.size() - written);
            if (sent > 0)
                written += static_cast<std::size_t>(sent);
            // A program may end without reading all of its input: that is no error here.
            if (written == input.size() || (sent < 0 && errno != EAGAIN && errno != EINTR)) {
                close(to_child);
                to_child = -1;
            }
        }
    }
    for (int fd : {to_child, from_out, from_err})
        if (fd >= 0)
            close(fd);
    reap(pid, deadline, r);
    if (in_file >= 0) {
        off_t offset = lseek(in_file, 0, SEEK_CUR);
        if (offset >= 0 && static_cast<std::size_t>(offset) <= input.size())
            r.unread = input.substr(static_cast<std::size_t>(offset));
        close(in_file);
    }
    return r;
}

} // namespace

Result run(const std::string &program, const std::string &input, const Options &options)
{
    Result r = run_once(program, input, options);
    for (int retry = 1; retry <= launcher_retries && launcher_failed(r.out, r.err); retry++) {
        count_retry(program, retry);
        r = run_once(program, input, options);
    }
    return r;
}

std::string mismatch(const std::string &input, const std::string &expected, const Result &r)
{
    if (r.exited && r.status == 0 && r.err.empty() && r.out == expected)
        return "";
    auto shortened = [](const std::string &text) { return text.size() > 400 ? text.substr(0, 400) + "..." : text; };
    std::string shown_input = shortened(input);
    std::string message = "input:    " + visible(shown_input) + " (" + std::to_string(input.size()) + " bytes)\n";
    message += "expected: " + visible(expected) + "\n";
    message += "actual:   " + visible(r.out) + "\n";
    if (r.timed_out)
        message += "the program did not end in time\n";
    else if (!r.exited)
        message += "killed by signal " + std::to_string(r.status) + "\n";
    else if (r.status != 0)
        message += "exit status " + std::to_string(r.status) + "\n";
    if (!r.err.empty())
        message += "standard error: " + visible(shortened(r.err)) + "\n";
    return message;
}

Conversation::Conversation(const std::string &program) : program_(program)
{
    start();
}

void Conversation::start()
{
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        std::abort();
    std::vector<std::string> command = command_for(program_);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        exec_child(command);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    in_ = in_pipe[1];
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
    set_nonblocking(out_fd_);
    set_nonblocking(err_fd_);
}

Conversation::~Conversation()
{
    for (int fd : {in_, out_fd_, err_fd_})
        if (fd >= 0)
            close(fd);
    stop(pid_);
}

bool Conversation::pump(Clock::time_point deadline)
{
    pollfd fds[2];
    int n = 0;
    if (out_fd_ >= 0)
        fds[n++] = {out_fd_, POLLIN, 0};
    if (err_fd_ >= 0)
        fds[n++] = {err_fd_, POLLIN, 0};
    if (n == 0 || poll(fds, static_cast<nfds_t>(n), remaining_ms(deadline)) <= 0)
        return false;
    if (out_fd_ >= 0)
        drain(out_fd_, out_);
    if (err_fd_ >= 0)
        drain(err_fd_, err_);
    return true;
}

std::string Conversation::expect(const std::string &text, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        std::string problem = await(text, deadline);
        if (problem.empty() || !restarted_after_launcher_failure(deadline))
            return problem;
    }
}

// Only before the first answer: until then the program has been given nothing, so starting
// it again changes nothing that the test sees.
bool Conversation::restarted_after_launcher_failure(Clock::time_point deadline)
{
    if (sent_ || matched_ != 0 || retries_ == launcher_retries || !may_become_launcher_failure(out_))
        return false;
    while ((out_fd_ >= 0 || err_fd_ >= 0) && pump(deadline)) {
    }
    if (out_fd_ >= 0 || err_fd_ >= 0 || !launcher_failed(out_, err_))
        return false;
    stop(pid_);
    close(in_);
    in_ = -1;
    count_retry(program_, ++retries_);
    out_.clear();
    err_.clear();
    start();
    return true;
}

std::string Conversation::await(const std::string &text, Clock::time_point deadline)
{
    while (out_.size() < matched_ + text.size()) {
        if (out_.compare(matched_, std::string::npos, text, 0, out_.size() - matched_) != 0)
            break;
        if (!pump(deadline) && (Clock::now() >= deadline || out_fd_ < 0))
            return "waited for " + visible(text) + " but the output so far is " + visible(out_);
    }
    if (out_.compare(matched_, std::string::npos, text) != 0)
        return "expected " + visible(text) + " next, but the output is " + visible(out_) +
               " (the program must write exactly this and then wait for the answer)";
    matched_ = out_.size();
    return "";
}

void Conversation::send(const std::string &text)
{
    sent_ = true;
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(in_, text.data() + written, text.size() - written);
        if (n <= 0)
            return; // the program has gone; expect() will tell
        written += static_cast<std::size_t>(n);
    }
}

Result Conversation::finish(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    close(in_);
    in_ = -1;
    while ((out_fd_ >= 0 || err_fd_ >= 0) && Clock::now() < deadline)
        pump(deadline);
    Result r;
    reap(pid_, deadline, r);
    pid_ = -1;
    r.out = out_.substr(matched_);
    r.err = err_;
    return r;
}

testing::AssertionResult Conversation::ends_cleanly()
{
    Result rest = finish();
    if (rest.exited && rest.status == 0 && rest.out.empty() && rest.err.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "after the last answer: exited " << rest.exited << ", status "
                                       << rest.status << ", more output " << visible(rest.out)
                                       << ", standard error " << visible(rest.err);
}

testing::AssertionResult converses(const std::string &program, const std::vector<Exchange> &exchanges)
{
    Conversation talk(program);
    for (const Exchange &exchange : exchanges) {
        std::string problem = talk.expect(as_written(exchange.prompt));
        if (!problem.empty())
            return testing::AssertionFailure() << program << ": " << problem;
        if (!exchange.answer.empty())
            talk.send(exchange.answer);
    }
    return talk.ends_cleanly();
}

std::string drawn(const std::string &terminal_output)
{
    std::vector<std::string> rows(1);
    std::vector<std::size_t> extents(1, 0);
    std::size_t row = 0;
    std::size_t column = 0;
    auto reach = [&] {
        if (rows.size() <= row) {
            rows.resize(row + 1);
            extents.resize(row + 1, 0);
        }
        extents[row] = std::max(extents[row], column);
    };
    const std::string &out = terminal_output;
    for (std::size_t i = 0; i < out.size(); i++) {
        char c = out[i];
        if (c == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < out.size() && !(out[end] >= '@' && out[end] <= '~'))
                end++;
            if (end == out.size())
                break; // the rest of the sequence has not arrived yet
            std::string parameters = out.substr(i + 2, end - i - 2);
            std::size_t n = parameters.empty() || parameters[0] == '?' ? 1 : std::strtoul(parameters.c_str(), nullptr, 10);
            switch (out[end]) {
            case 'C': // cursor forward
                column += n;
                break;
            case 'D': // cursor back
                column -= std::min(column, n);
                break;
            case 'K': // erase to the end of the row
                if (rows[row].size() > column)
                    rows[row].resize(column);
                break;
            case 'h': // the cursor shown or hidden
            case 'l':
                if (parameters == "?25")
                    break;
                [[fallthrough]];
            default:
                rows[row].replace(std::min(column, rows[row].size()), 0, "<ESC" + out.substr(i + 1, end - i) + ">");
                column = rows[row].size();
                break;
            }
            reach();
            i = end;
        } else if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            row++;
            reach();
        } else {
            if (rows[row].size() <= column)
                rows[row].resize(column + 1, ' ');
            rows[row][column++] = c;
            reach();
        }
    }
    std::string screen;
    for (std::size_t r = 0; r <= row; r++) {
        std::string text = rows[r];
        text.resize(extents[r], ' ');
        screen += r < row ? text + "\r\n" : text;
    }
    return screen;
}

Console::Console(const std::string &program)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        std::abort();
    std::string slave_name = ptsname(master_);
    std::vector<std::string> command = command_for(program);
    pid_ = fork();
    if (pid_ == 0) {
        setsid();
        int slave = open(slave_name.c_str(), O_RDWR);
        if (slave < 0)
            _exit(127);
        ioctl(slave, TIOCSCTTY, 0);
        // Wine's console echoes and edits the line itself, once the program reads: keys typed
        // before that must not be echoed, nor Enter's "\r" made "\n", by the terminal.
        termios raw;
        if (target_is_windows() && tcgetattr(slave, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(slave, TCSANOW, &raw);
        }
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2)
            close(slave);
        close(master_);
        exec_child(command);
    }
    set_nonblocking(master_);
}

Console::~Console()
{
    if (master_ >= 0)
        close(master_);
    stop(pid_);
}

bool Console::pump(Clock::time_point deadline)
{
    if (master_ < 0)
        return false;
    pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, remaining_ms(deadline)) <= 0)
        return false;
    drain(master_, output_);
    return true;
}

std::string Console::screen() const
{
    return target_is_windows() ? drawn(output_) : output_;
}

std::string Console::wait_for(const std::string &text, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    auto ends_with_text = [&] {
        std::string shown = screen();
        return shown.size() >= text.size() && shown.compare(shown.size() - text.size(), text.size(), text) == 0;
    };
    while (!ends_with_text()) {
        if (!pump(deadline) && (Clock::now() >= deadline || master_ < 0))
            return "waited for " + visible(text) + " but the screen is " + visible(screen());
    }
    return "";
}

void Console::type(const std::string &keys)
{
    if (write(master_, keys.data(), keys.size()) < 0)
        return; // the program has gone; the screen will tell
}

int Console::finish(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    while (master_ >= 0 && Clock::now() < deadline)
        pump(deadline);
    Result r;
    reap(pid_, deadline, r);
    pid_ = -1;
    return r.exited ? r.status : -1;
}

} // namespace driver
