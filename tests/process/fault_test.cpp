// Faults of the program's streams, met by the real program: each must end the session with its
// own message and a non-zero status, and none may pass for the end of input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/poll_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string lesson7_and_back = "7\n\nmain()\n";

// The program started on the given descriptors (a negative input: standard input closed), with no
// opener on PATH; standard error goes to a file of the test's. `in_child` runs in the child just before the
// program starts.
class StartedProgram {
   public:
    StartedProgram(
        int input, int output, std::function<void()> in_child = [] {}) {
        error_file_ = fs::temp_directory_path() / ("zelvane-fault-" + std::to_string(getpid()));
        pid_ = fork();
        if (pid_ == 0) {
            const int error = open(error_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (error < 0 || dup2(output, 1) < 0 || dup2(error, 2) < 0) _exit(126);
            if ((input < 0 ? close(0) : dup2(input, 0)) < 0) _exit(126);
            signal(SIGPIPE, SIG_DFL);
            setenv("PATH", "/nonexistent", 1);
            in_child();
            execl(ZELVANE_BINARY, ZELVANE_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~StartedProgram() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove(error_file_);
    }

    // The wait status once the program has ended, running `meanwhile` while it runs; -1 if it
    // is still running after `limit`.
    int wait_for_end(
        std::chrono::milliseconds limit = 30s, const std::function<void()>& meanwhile = [] {}) {
        int status = -1;
        ended_ = poll_until(
            [&] {
                meanwhile();
                return waitpid(pid_, &status, WNOHANG) == pid_;
            },
            limit);
        return ended_ ? status : -1;
    }

    std::string standard_error() const {
        std::ifstream in(error_file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

   private:
    fs::path error_file_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// A pipe whose ends close with it. A started program gets only the end it is given: with the
// other end open in it, its input would never end.
struct Pipe {
    Pipe() {
        if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    }
    ~Pipe() {
        close_reading();
        close_writing();
    }
    void close_reading() {
        if (ends[0] >= 0) close(ends[0]), ends[0] = -1;
    }
    void close_writing() {
        if (ends[1] >= 0) close(ends[1]), ends[1] = -1;
    }
    int reading() const { return ends[0]; }
    int writing() const { return ends[1]; }
    int ends[2];
};

std::string exited_with(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

TEST(WriteFailure, EndsWithTheSystemsReasonAndStatusOne) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    Pipe input;
    ASSERT_EQ(write(input.writing(), lesson7_and_back.data(), lesson7_and_back.size()),
              static_cast<ssize_t>(lesson7_and_back.size()));
    input.close_writing();
    StartedProgram run(input.reading(), full);
    close(full);
    const int status = run.wait_for_end();
    EXPECT_EQ(exited_with(status), "exit 1");
    EXPECT_EQ(run.standard_error(), "zelvane: cannot write output: No space left on device\n");
}

TEST(ReadFailure, IsNoEndOfInputButAFault) {
    struct Case {
        const char* what;
        int input;
        const char* message;
    };
    const Case cases[] = {
        {"a folder", open("/", O_RDONLY | O_DIRECTORY), "zelvane: cannot read input: Is a directory\n"},
        {"a closed standard input", -1, "zelvane: cannot read input: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        const int null = open("/dev/null", O_WRONLY);
        StartedProgram run(c.input, null);
        close(null);
        if (c.input >= 0) close(c.input);
        EXPECT_EQ(exited_with(run.wait_for_end()), "exit 1") << c.what;
        EXPECT_EQ(run.standard_error(), c.message) << c.what;
    }
}

// Streams left non-blocking by another program: the program waits for input that is late and
// for a reader that is slow, and takes everything.
TEST(NonBlockingStreams, WaitForALateWriterAndASlowReader) {
    signal(SIGPIPE, SIG_IGN);  // a program that ended early fails the test, not the test run
    Pipe input, output;
    for (const int end : {input.reading(), output.writing()}) {
        ASSERT_EQ(fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK), 0);
    }
    StartedProgram run(input.reading(), output.writing());
    input.close_reading();
    output.close_writing();
    // Half a second without input, then far more output than the pipe holds, read only once the
    // pipe is full.
    std::this_thread::sleep_for(500ms);
    std::string typed;
    for (int i = 0; i < 500; ++i) typed += "not a number\n";
    typed += lesson7_and_back;
    ASSERT_EQ(write(input.writing(), typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    input.close_writing();
    std::string shown;
    auto drain = [&] {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = read(output.reading(), buffer, sizeof buffer)) > 0) shown.append(buffer, got);
    };
    const int pipe_size = fcntl(output.reading(), F_GETPIPE_SZ);
    ASSERT_TRUE(poll_until([&] {
        int waiting = 0;
        // A write of up to PIPE_BUF bytes goes in whole or not at all: a pipe as full as that
        // makes the next one wait.
        return ioctl(output.reading(), FIONREAD, &waiting) == 0 && waiting > pipe_size - PIPE_BUF;
    })) << "the output pipe never filled";
    ASSERT_EQ(fcntl(output.reading(), F_SETFL, O_NONBLOCK), 0);
    const int status = run.wait_for_end(30s, drain);
    drain();
    EXPECT_EQ(exited_with(status), "exit 0") << run.standard_error();
    EXPECT_EQ(run.standard_error(), "");
    const std::size_t lesson = shown.find("press enter to continue..");
    ASSERT_NE(lesson, std::string::npos) << shown.size() << " bytes shown";
    EXPECT_NE(shown.find(" Selection:  ", lesson), std::string::npos)
        << "lesson 7 did not return to the menu";
}

// A line too long for the memory the program may take: the line reader's buffer cannot grow.
TEST(MemoryLimit, ALineLargerThanTheMemoryEndsWithAMessage) {
    constexpr rlim_t limit = 100 << 20;
    Pipe input;
    const int null = open("/dev/null", O_WRONLY);
    StartedProgram run(input.reading(), null, [] {
        const rlimit memory{limit, limit};
        setrlimit(RLIMIT_AS, &memory);
    });
    close(null);
    input.close_reading();
    // Writes until the program has taken 200 MB of one line or has stopped reading.
    signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        const std::string chunk(1 << 20, 'a');
        for (int i = 0; i < 200 && !stop; ++i) {
            if (write(input.writing(), chunk.data(), chunk.size()) < 0) break;
        }
        input.close_writing();
    });
    const int status = run.wait_for_end(60s);
    stop = true;
    writer.join();
    EXPECT_EQ(exited_with(status), "exit 1");
    EXPECT_EQ(run.standard_error(), "zelvane: out of memory\n");
}

}  // namespace
