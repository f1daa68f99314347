#include "driver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace driver {

using Clock = std::chrono::steady_clock;

namespace {

std::string env_or(const char *name, const std::string &fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string program_dir()
{
    return env_or("DIALOGUE_PROGRAM_DIR", PROGRAM_DIR);
}

// Read once: neither DIALOGUE_LAUNCHER nor launcher.txt changes while the tests run.
const std::string &launcher()
{
    static const std::string once = [] {
        std::string line;
        std::ifstream file(program_dir() + "/launcher.txt");
        std::getline(file, line);
        return env_or("DIALOGUE_LAUNCHER", line);
    }();
    return once;
}

// The launcher is a plain command such as "wine" or "qemu-x86_64 -L /x", split at spaces.
std::vector<std::string> command_for(const std::string &program, const std::vector<std::string> &arguments = {})
{
    std::vector<std::string> command;
    std::istringstream words(launcher());
    for (std::string word; words >> word;)
        command.push_back(word);
    command.push_back(program_dir() + "/" + program + env_or("DIALOGUE_EXE_SUFFIX", ""));
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// What Wine itself writes, on standard output and standard error, when it could not start the
// program at all or lost its wineserver, the program having written nothing. Each seen in a
// few of many thousand starts on a busy machine.
const struct {
    std::string out;
    std::string err;
} launcher_failures[] = {
    {"Application could not be started, or no application associated with the specified file.\n"
     "ShellExecuteEx failed: Internal error.\r\n\n",
     ""},
    {"", "wine client error:0: recvmsg: Connection reset by peer\n"},
};
constexpr int launcher_retries = 3;
// How long a conversation or a console waits for each prompt, and for the end after the last.
constexpr std::chrono::seconds prompt_limit(10);

// True, once counted, where all that came is the launcher's own failure, whole and alone, and
// the program was started again fewer than launcher_retries times: any other byte, on either
// stream, came from the program, whose wrong output is never started again. Counted in the
// test's output and by a line in DIALOGUE_RETRY_LOG (by default launcher-retries.log beside the
// programs), which CI counts.
bool start_again(const std::string &program, const Result &r, int retry)
{
    auto alone = [&](const auto &failure) { return r.out == failure.out && r.err == failure.err; };
    if (launcher().empty() || retry > launcher_retries ||
        std::none_of(std::begin(launcher_failures), std::end(launcher_failures), alone))
        return false;
    std::string line = "the launcher failed to start " + program + " (\"" + launcher() + "\"); started again, " +
                       std::to_string(retry) + " of " + std::to_string(launcher_retries) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    std::string log = env_or("DIALOGUE_RETRY_LOG", program_dir() + "/launcher-retries.log");
    std::ofstream file(log, std::ios::app);
    if (!(file << line << std::flush))
        std::fprintf(stderr, "cannot write %s\n", log.c_str());
    return true;
}

// Every descriptor of ours is opened close-on-exec, so that a child holds only its own three.
int opened(const char *path, int flags)
{
    int fd = open(path, flags | O_CLOEXEC);
    if (fd < 0)
        ADD_FAILURE() << "cannot open " << path << ": " << std::strerror(errno);
    return fd;
}

void make_pipe(int &read_end, int &write_end)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        std::abort();
    read_end = ends[0];
    write_end = ends[1];
}

// Starts the command on the descriptors given (-1: closed), or with the terminal named, made its
// controlling one, as all three streams. It starts with SIGPIPE's default, unless asked to start
// with it ignored: the tests ignore it, and an ignored signal stays ignored across exec.
pid_t spawn(const std::vector<std::string> &command, std::array<int, 3> streams, bool sigpipe_ignored = false,
            const char *terminal = nullptr)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (terminal != nullptr) {
        setsid();
        int slave = open(terminal, O_RDWR | O_CLOEXEC);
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
        streams = {slave, slave, slave};
    }
    for (int fd = 0; fd < 3; fd++) {
        if (streams[fd] < 0)
            close(fd);
        else if (streams[fd] == fd)
            fcntl(fd, F_SETFD, 0); // dup2 would leave it close-on-exec
        else
            dup2(streams[fd], fd);
    }
    std::signal(SIGPIPE, sigpipe_ignored ? SIG_IGN : SIG_DFL);
#ifdef CTYPE_CHECK
    // The loader splits LD_PRELOAD at spaces and colons, with no escape, so the library is
    // named by a descriptor: the build folder's path may hold either. Kept above the
    // standard streams, which may have been closed on purpose. Built against this machine's C
    // library, it goes only into programs built for it: not another target's (musl's).
    if (launcher().empty() && env_or("DIALOGUE_TARGET", "").empty()) {
        int library = open(CTYPE_CHECK, O_RDONLY | O_CLOEXEC);
        int kept = library < 0 ? -1 : fcntl(library, F_DUPFD, 10);
        if (kept < 0) {
            std::fprintf(stderr, "cannot open %s: %s\n", CTYPE_CHECK, std::strerror(errno));
            _exit(126);
        }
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

// A program that stops reading must not kill the tests.
const bool tests_ignore_sigpipe = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

// A started program and our ends of its standard streams: its input, where input is written
// to it as it takes it, and its output and error (a terminal: from[0] alone).
struct Child {
    pid_t pid = -1;
    int in = -1;
    std::string_view input; // what is still to be written
    int from[2] = {-1, -1};
    Result result; // what came from it, and how it ended

    ~Child()
    {
        for (int fd : {in, from[0], from[1]})
            close(fd);
        if (pid > 0) { // given up on
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool busy() const { return from[0] >= 0 || from[1] >= 0 || (in >= 0 && !input.empty()); }

    // Waits until the deadline for its streams; reads once from each that is ready, and writes
    // what a pipe takes at once without blocking. False where nothing came in time.
    bool pump(Clock::time_point deadline)
    {
        pollfd fds[3] = {{from[0], POLLIN, 0}, {from[1], POLLIN, 0}, {input.empty() ? -1 : in, POLLOUT, 0}};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (!busy() || poll(fds, 3, static_cast<int>(std::max<decltype(left)>(left, 0))) <= 0)
            return false;
        char buffer[65536];
        for (int i = 0; i < 2; i++) {
            ssize_t n = fds[i].revents != 0 ? read(from[i], buffer, sizeof buffer) : -2;
            if (n > 0)
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            if (n == 0 || (n == -1 && errno != EINTR)) // the end, or EIO from a terminal whose other side has closed
                close(std::exchange(from[i], -1));
        }
        if (fds[2].revents != 0) {
            ssize_t sent = write(in, input.data(), std::min<std::size_t>(PIPE_BUF, input.size()));
            input.remove_prefix(sent > 0 ? static_cast<std::size_t>(sent) : 0);
            // A program may end without reading all of its input: that is no error here.
            if (input.empty() || (sent < 0 && errno != EINTR))
                close(std::exchange(in, -1));
        }
        return true;
    }

    // Reads its streams to their end and waits for its own until the deadline, then kills it.
    Result finish(Clock::time_point deadline)
    {
        while (busy() && Clock::now() < deadline)
            pump(deadline);
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
            usleep(1000);
        if (done == 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        pid = -1;
        result.exited = done != -1 && WIFEXITED(status);
        result.status = done == -1 ? -1 : result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
        return result;
    }
};

// A file that holds the input, read from its start, unlinked: its offset, shared with the
// child's standard input, shows what the program left unread.
int input_file(const std::string &input)
{
    const std::string name = scratch_file("dialogue-input");
    int fd = opened(name.c_str(), O_RDWR);
    unlink(name.c_str());
    if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()) || lseek(fd, 0, SEEK_SET))
        std::abort();
    return fd;
}

// Starts the program on the streams that the options ask for; returns its input file, or -1.
int start(Child &child, const std::string &program, const std::string &input, const Options &options)
{
    std::array<int, 3> streams = {-1, -1, -1};
    if (options.in == Stream::pipe)
        make_pipe(streams[0], child.in);
    else if (options.in == Stream::file)
        streams[0] = input_file(input);
    else if (options.in == Stream::read_error)
        streams[0] = opened(SCRATCH_DIR, O_RDONLY | O_DIRECTORY);
    if (options.out == Stream::pipe || options.out == Stream::reader_gone)
        make_pipe(child.from[0], streams[1]);
    else if (options.out == Stream::dev_full)
        streams[1] = opened("/dev/full", O_WRONLY);
    if (options.out == Stream::reader_gone)
        close(std::exchange(child.from[0], -1));
    make_pipe(child.from[1], streams[2]);
    child.pid = spawn(command_for(program, options.arguments), streams, options.sigpipe_ignored);
    for (int fd : {streams[1], streams[2], options.in == Stream::file ? -1 : streams[0]})
        close(fd);
    return options.in == Stream::file ? streams[0] : -1;
}

Result run_once(const std::string &program, const std::string &input, const Options &options)
{
    const Clock::time_point deadline = Clock::now() + options.limit;
    Child child;
    int file = start(child, program, input, options);
    child.input = input;
    if (input.empty())
        close(std::exchange(child.in, -1));
    Result r = child.finish(deadline);
    if (file >= 0) {
        off_t offset = lseek(file, 0, SEEK_CUR);
        if (offset >= 0 && static_cast<std::size_t>(offset) <= input.size())
            r.unread = input.substr(static_cast<std::size_t>(offset));
        close(file);
    }
    return r;
}

// Waits until the output after what was matched is the prompt: "" then, else what went wrong.
std::string await(Child &child, std::size_t matched, const std::string &prompt, Clock::time_point deadline)
{
    const std::string &out = child.result.out;
    while (out.size() < matched + prompt.size() && prompt.compare(0, out.size() - matched, out, matched) == 0)
        if (!child.pump(deadline) && (Clock::now() >= deadline || child.from[0] < 0))
            return "waited for " + visible(prompt) + " but the output so far is " + visible(out);
    if (out.compare(matched, std::string::npos, prompt) != 0)
        return "expected " + visible(prompt) + " next, but the output is " + visible(out) +
               " (the program must write exactly this and then wait for the answer)";
    return "";
}

// What the escape sequences that Wine's console writes to a terminal draw: the rows, each up
// to the furthest column the cursor reached on it, ended by "\r\n", the last one the cursor's.
// A sequence it does not know is shown as <ESC...>, so that a comparison shows it.
std::string drawn(const std::string &out)
{
    std::vector<std::string> rows(1);
    std::size_t row = 0;
    std::size_t column = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        if (out.compare(i, 2, "\x1b[") == 0) {
            auto final = std::find_if(out.begin() + i + 2, out.end(), [](char c) { return c >= '@' && c <= '~'; });
            if (final == out.end())
                break; // the rest of the sequence has not arrived yet
            std::size_t end = final - out.begin();
            std::string parameters = out.substr(i + 2, end - i - 2);
            std::size_t n = parameters.empty() || parameters[0] == '?' ? 1 : std::strtoul(&parameters[0], nullptr, 10);
            if (*final == 'C') // cursor forward
                column += n;
            else if (*final == 'D') // cursor back
                column -= std::min(column, n);
            else if (*final == 'K') // erase to the end of the row
                std::fill(rows[row].begin() + column, rows[row].end(), ' ');
            else if (parameters != "?25" || (*final != 'h' && *final != 'l')) { // not the cursor shown or hidden
                rows[row].insert(column, "<ESC" + out.substr(i + 1, end - i) + ">");
                column = rows[row].size();
            }
            i = end;
        } else if (out[i] == '\r') {
            column = 0;
        } else if (out[i] == '\n') {
            row++;
        } else {
            rows[row].replace(column++, 1, 1, out[i]); // the cursor is never beyond the row's end
        }
        rows.resize(std::max(rows.size(), row + 1));
        rows[row].resize(std::max(rows[row].size(), column), ' ');
    }
    std::string screen = rows[0];
    for (std::size_t r = 1; r < rows.size(); r++)
        screen += "\r\n" + rows[r];
    return screen;
}

} // namespace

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
    Result r = run(program, c.input, Options{Stream::file});
    std::string message = mismatch(c.input, as_written(output), r);
    if (message.empty() && r.unread == *c.unread)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << program << ", its input a regular file:\n" << message
                                       << "left unread " << visible(r.unread) << ", expected " << visible(*c.unread);
}

std::string scratch_file(const char *prefix)
{
    std::string name = std::string(SCRATCH_DIR) + "/" + prefix + "-XXXXXX";
    int fd = mkstemp(&name[0]);
    if (fd < 0 || close(fd) != 0)
        std::abort();
    return name;
}

bool target_is_windows()
{
    return env_or("DIALOGUE_TARGET", "") == "windows";
}

std::string nan_printed()
{
    // On x86 the NaN that 0/0 makes has its sign bit set, and glibc and musl write the sign; the
    // other processors make it positive. Windows' runtime writes no sign for any NaN, and
    // WebAssembly leaves the sign to the processor that runs the module, here this one.
#if defined(__x86_64__)
    const std::string native = "x86_64";
#elif defined(__i386__)
    const std::string native = "i686";
#else
    const std::string native = "";
#endif
    std::string target = env_or("DIALOGUE_TARGET", native);
    std::string processor = target == "wasm32-wasi" ? native : target.substr(0, target.find('-'));
    if (processor == "x86_64" || processor == "i686")
        return "-nan";
    for (const char *positive : {"windows", "aarch64", "arm", "armv6", "armv7", "powerpc64le", "s390x", "mips64el",
                                 "mipsel", "riscv64"})
        if (processor == positive)
            return "nan";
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
    std::string result;
    for (char c : output)
        result += c == '\n' && target_is_windows() ? std::string("\r\n") : std::string(1, c);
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

Result run(const std::string &program, const std::string &input, const Options &options)
{
    Result r = run_once(program, input, options);
    for (int retry = 1; start_again(program, r, retry); retry++)
        r = run_once(program, input, options);
    return r;
}

std::string mismatch(const std::string &input, const std::string &expected, const Result &r)
{
    if (r.exited && r.status == 0 && r.err.empty() && r.out == expected)
        return "";
    auto shortened = [](const std::string &text) { return text.size() > 400 ? text.substr(0, 400) + "..." : text; };
    std::string message = "input:    " + visible(shortened(input)) + " (" + std::to_string(input.size()) + " bytes)\n";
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

testing::AssertionResult converses(const std::string &program, const std::vector<Exchange> &exchanges)
{
    for (int retry = 1;; retry++) {
        Child child;
        start(child, program, "", Options());
        std::size_t matched = 0;
        std::string problem;
        std::string answers;
        for (const Exchange &exchange : exchanges) {
            problem = await(child, matched, as_written(exchange.prompt), Clock::now() + prompt_limit);
            if (!problem.empty())
                break;
            matched = child.result.out.size();
            answers += exchange.answer;
            // A short answer to a blocking pipe: where the program has gone, the next prompt tells.
            if (!exchange.answer.empty() && write(child.in, exchange.answer.data(), exchange.answer.size()) < 0)
                continue;
        }
        close(std::exchange(child.in, -1));
        Result rest = child.finish(Clock::now() + prompt_limit);
        // The launcher's failure alone came only where no prompt came, so no answer was taken:
        // starting the program again changes nothing that the test sees.
        if (start_again(program, rest, retry))
            continue;
        if (!problem.empty())
            return testing::AssertionFailure() << program << ": " << problem;
        std::string message = mismatch(answers, rest.out.substr(0, matched), rest);
        if (message.empty())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << program << ", after the last answer:\n" << message;
    }
}

testing::AssertionResult at_console(const std::string &program, const std::vector<Exchange> &steps,
                                    const std::string &screen)
{
    Child child;
    child.from[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (child.from[0] < 0 || grantpt(child.from[0]) != 0 || unlockpt(child.from[0]) != 0)
        std::abort();
    child.pid = spawn(command_for(program), {}, false, ptsname(child.from[0]));
    auto shown = [&] { return target_is_windows() ? drawn(child.result.out) : child.result.out; };
    std::string typed;
    for (const Exchange &step : steps) {
        const Clock::time_point deadline = Clock::now() + prompt_limit;
        const std::string &prompt = step.prompt;
        std::string now = shown();
        while (now.size() < prompt.size() || now.compare(now.size() - prompt.size(), prompt.size(), prompt) != 0) {
            if (!child.pump(deadline) && (Clock::now() >= deadline || !child.busy()))
                return testing::AssertionFailure() << program << ": waited for " << visible(prompt)
                                                   << " but the screen is " << visible(now);
            now = shown();
        }
        typed += step.answer;
        if (write(child.from[0], step.answer.data(), step.answer.size()) < 0)
            continue; // the program has gone; the screen will tell
    }
    Result r = child.finish(Clock::now() + prompt_limit);
    r.out = shown();
    std::string message = mismatch(typed, screen, r);
    if (message.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << program << " at a console, typed and screen:\n" << message;
}

} // namespace driver
