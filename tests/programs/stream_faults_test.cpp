// Standard output that cannot be written and standard input that cannot be read. Output that is
// lost ends the program with status 1 and one line on standard error saying why; a reader that
// has gone away ends it by SIGPIPE. Input that cannot be read is input that ends: the result is
// written, with status 0 and nothing on standard error.
#include "driver.h"

#include <csignal>
#include <string>
#include <tuple>

namespace {

struct Program {
    const char *name;
    const char *answers;
    std::string output_without_input; // what the program writes when it can read nothing
};

const Program programs[] = {
    {"parity", "1\n2\n3\n",
     "enter the first number  : enter the second number  : enter the third number  :  You have entered three even "
     "numbers"},
    {"segment", "1\n4\n2\n6\n",
     "enter x1: enter x2: enter y1: enter y2: the slope is " + driver::nan_printed() +
         " \nthe mid-point of x is:0.000000 \nthe mid-point of y is: 0.000000\nthe distane of the line is :0.000000"},
    {"area", "R\n3\n4\n", "Enter an English alphabet\nerror"},
    {"modtext", "Hello\n", "Enter text >\nThe modified text is \n\n"},
};

struct Fault {
    const char *name;
    driver::Stream in;
    driver::Stream out;
    const char *reason; // why the output is lost, in strerror's words; nullptr where it is written
    // Where the target has SIGPIPE, the program ends by it, even with it left ignored by the
    // caller, as the driver leaves it here; elsewhere the reason is driver::broken_pipe_error().
    bool sigpipe = false;
};

const Fault faults[] = {
    {"output_on_full_device", driver::Stream::pipe, driver::Stream::dev_full, "No space left on device"},
    {"output_closed", driver::Stream::pipe, driver::Stream::closed, "Bad file descriptor"},
    {"output_pipe_reader_gone", driver::Stream::pipe, driver::Stream::reader_gone, nullptr, true},
    {"input_closed", driver::Stream::closed, driver::Stream::pipe, nullptr},
    {"input_read_error", driver::Stream::read_error, driver::Stream::pipe, nullptr},
    // The reason is the write's, not the read's that failed after it.
    {"input_read_error_output_on_full_device", driver::Stream::read_error, driver::Stream::dev_full,
     "No space left on device"},
};

void PrintTo(const Program &program, std::ostream *os)
{
    *os << program.name;
}

void PrintTo(const Fault &fault, std::ostream *os)
{
    *os << fault.name;
}

class StreamFaults : public testing::TestWithParam<std::tuple<Program, Fault>> {};

TEST_P(StreamFaults, WrittenOutputIsSuccessAndLostOutputFailure)
{
    const auto &[program, fault] = GetParam();
    driver::Options options;
    options.in = fault.in;
    options.out = fault.out;
    options.sigpipe_ignored = fault.sigpipe;
    driver::Result r = driver::run(program.name, program.answers, options);
    const std::string pipe_error = driver::broken_pipe_error();
    if (fault.sigpipe && pipe_error.empty()) {
        EXPECT_TRUE(!r.exited && !r.timed_out && r.status == SIGPIPE)
            << (r.timed_out ? "did not end in time" : r.exited ? "exited with status " : "killed by signal ") << r.status;
        EXPECT_EQ("", r.err) << driver::visible(r.err);
        return;
    }
    ASSERT_TRUE(r.exited) << (r.timed_out ? "did not end in time" : "killed by signal ") << r.status;
    const char *reason = fault.sigpipe ? pipe_error.c_str() : fault.reason;
    if (reason == nullptr) {
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err) << driver::visible(r.err);
        EXPECT_EQ(driver::visible(driver::as_written(program.output_without_input)), driver::visible(r.out));
    } else {
        const std::string line = std::string(program.name) + ": cannot write the output: " + reason + "\n";
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(driver::visible(driver::as_written(line)), driver::visible(r.err));
    }
}

std::string fault_name(const testing::TestParamInfo<StreamFaults::ParamType> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Faults, StreamFaults, testing::Combine(testing::ValuesIn(programs), testing::ValuesIn(faults)),
                         fault_name);

} // namespace
