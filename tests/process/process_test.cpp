// The real program as a process: what it leaves behind over many lessons, how it meets a reader
// that goes away, and that input from a pipe is never dropped.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/poll_until.h"

namespace {

namespace fs = std::filesystem;

// The program, started with its standard input and output on pipes held by the test.
class Program {
   public:
    // The program runs in `work_dir` with `path` as its PATH; with `ignore_sigpipe` it starts
    // with SIGPIPE ignored, as some parents leave it.
    Program(const fs::path& work_dir, const std::string& path, const fs::path& log_dir,
            bool ignore_sigpipe = false) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
            if (chdir(work_dir.c_str()) != 0) _exit(126);
            setenv("PATH", path.c_str(), 1);
            setenv("VIEWER_LOG_DIR", log_dir.c_str(), 1);
            execl(ZELVANE_BINARY, ZELVANE_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
        fcntl(output_, F_SETFL, O_NONBLOCK);
    }
    ~Program() {
        close_input();
        close_output();
        if (!reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }

    bool type(const std::string& text) {
        return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Reads whatever output is waiting into `output`.
    void drain() {
        char buffer[65536];
        ssize_t got = 0;
        while (output_ >= 0 && (got = read(output_, buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    void close_input() {
        if (input_ >= 0) close(input_), input_ = -1;
    }
    void close_output() {
        if (output_ >= 0) close(output_), output_ = -1;
    }

    // The wait status once the program has ended, draining its output meanwhile; -1 if it is
    // still running after `limit`.
    int wait_for_end(std::chrono::milliseconds limit) {
        int status = -1;
        const bool ended = poll_until(
            [&] {
                drain();
                return waitpid(pid_, &status, WNOHANG) == pid_;
            },
            limit);
        reaped_ = reaped_ || ended;
        return ended ? status : -1;
    }

    std::string output;

   private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool reaped_ = false;
};

std::size_t open_descriptors(pid_t pid) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Children of `pid` that have ended but were not reaped.
int zombie_children(pid_t pid) {
    int zombies = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // After the command name in parentheses: state, then parent pid.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid && state == 'Z') ++zombies;
    }
    return zombies;
}

long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// The process state letter of `pid`, or 0 once there is no such process.
char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    return line[line.rfind(')') + 2];
}

// The stand-in viewer names its record after its process id.
std::vector<fs::path> viewer_records(const fs::path& log_dir) {
    std::vector<fs::path> records;
    for (const auto& entry : fs::directory_iterator(log_dir)) records.push_back(entry.path());
    return records;
}

// Whether every viewer that has recorded has also ended (its record is then whole); one left
// unreaped counts as ended.
bool viewers_ended(const fs::path& log_dir) {
    for (const fs::path& record : viewer_records(log_dir)) {
        const char state = process_state(std::stoi(record.filename().string()));
        if (state != 0 && state != 'Z') return false;
    }
    return true;
}

class ScratchDirs : public ::testing::Test {
   protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zelvane-process-" + std::to_string(getpid()));
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "log");
        fs::copy_file(SLOW_VIEWER, root_ / "bin" / "xdg-open");
        signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

using ManyLessons = ScratchDirs;

TEST_F(ManyLessons, LeaveNoZombiesNoDescriptorsAndFlatMemory) {
    Program program(root_, (root_ / "bin").string() + ":/usr/bin:/bin", root_ / "log");
    const std::string trip = "7\n\nmain()\n";
    const fs::path log_dir = root_ / "log";
    std::size_t trips = 0;
    // Each trip once its viewer has started; then until the viewers have ended, so that one left
    // unreaped would show.
    auto take_trips = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(program.type(trip));
            ++trips;
            ASSERT_TRUE(poll_until([&] {
                program.drain();
                return viewer_records(log_dir).size() == trips;
            })) << "no viewer started for trip "
                << trips;
        }
        ASSERT_TRUE(poll_until([&] { return viewers_ended(log_dir); })) << "viewers still running";
        program.drain();
    };
    take_trips(20);
    const std::size_t descriptors = open_descriptors(program.pid());
    const long memory = resident_kib(program.pid());
    EXPECT_EQ(zombie_children(program.pid()), 0);
    take_trips(40);
    EXPECT_EQ(zombie_children(program.pid()), 0);
    EXPECT_EQ(open_descriptors(program.pid()), descriptors);
    EXPECT_LE(resident_kib(program.pid()), memory + 64) << "resident memory grew over 40 lessons";
    program.close_input();
    const int status = program.wait_for_end(std::chrono::seconds(5));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ASSERT_TRUE(poll_until([&] { return viewers_ended(log_dir); })) << "viewers still running";
    int viewers = 0;
    for (const fs::path& record_path : viewer_records(log_dir)) {
        std::ifstream log(record_path);
        std::stringstream record;
        record << log.rdbuf();
        EXPECT_EQ(record.str(),
                  "opened while_if.txt\nown session\nfd 0 /dev/null\nfd 1 /dev/null\nfd 2 /dev/null\n");
        ++viewers;
    }
    EXPECT_EQ(viewers, 60);
}

using ClosedOutput = ScratchDirs;

TEST_F(ClosedOutput, EndsTheProgramPromptly) {
    for (const bool ignore_sigpipe : {false, true}) {
        Program program(root_, "/usr/bin:/bin", root_ / "log", ignore_sigpipe);
        for (int i = 0; i < 100; ++i) program.type("not a number\n");
        program.close_output();
        // Input stays open and keeps coming: only the closed output can end the program.
        int status = -1;
        poll_until(
            [&] {
                program.type("still typing\n");
                return (status = program.wait_for_end(std::chrono::milliseconds(20))) != -1;
            },
            std::chrono::seconds(5));
        ASSERT_NE(status, -1) << "still running with its output closed (SIGPIPE ignored: " << ignore_sigpipe
                              << ")";
        if (ignore_sigpipe) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "a broken pipe reported as success";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE);
        }
    }
}

using ViewerSearch = ScratchDirs;

TEST_F(ViewerSearch, TakesNoProgramFromTheWorkingDirectory) {
    // An empty entry, ".", and a relative folder all name the working directory or below it; the
    // opener in an absolute folder after them is the one to start. Only one opener is started,
    // so the first record tells which.
    const fs::path absolute_dir = root_ / "absolute";
    fs::create_directories(absolute_dir);
    std::ofstream(absolute_dir / "xdg-open") << "#!/bin/sh\n: > \"$VIEWER_LOG_DIR/from-absolute-folder\"\n";
    fs::permissions(absolute_dir / "xdg-open", fs::perms::owner_all);
    Program program(root_ / "bin", ":.:bin:/nonexistent:" + absolute_dir.string(), root_ / "log");
    ASSERT_TRUE(program.type("7\n\nmain()\n"));
    program.close_input();
    const int status = program.wait_for_end(std::chrono::seconds(5));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(poll_until([&] { return !fs::is_empty(root_ / "log"); })) << "no opener was started";
    EXPECT_EQ(viewer_records(root_ / "log"), std::vector<fs::path>{root_ / "log" / "from-absolute-folder"});
}

using PipedInput = ScratchDirs;

TEST_F(PipedInput, WrittenDuringAPauseIsStillRead) {
    Program program(root_, "/nonexistent", root_ / "log");
    ASSERT_TRUE(program.type("4\n\nsleep(5)\nfrom time import sleep\nsleep(5)\n"));
    // Shown as the modules lesson's last pause begins.
    const std::string last_pause = "you are finished with this topic!\n";
    auto shown_since_last_pause = [&](const std::string& text) {
        program.drain();
        const std::size_t start = program.output.find(last_pause);
        return start != std::string::npos && program.output.find(text, start) != std::string::npos;
    };
    // Seven seconds of pauses come before it.
    ASSERT_TRUE(poll_until([&] { return shown_since_last_pause(""); }, std::chrono::seconds(20)))
        << program.output;
    // An empty line, then lesson 7: answers given ahead, before the menu has asked.
    ASSERT_TRUE(program.type("\n7\n"));
    ASSERT_TRUE(poll_until([&] { return shown_since_last_pause("press enter to continue.."); }))
        << program.output;
    EXPECT_TRUE(shown_since_last_pause(" Selection:  invalid literal for int() with base 10: ''\n"))
        << program.output;
}

}  // namespace
