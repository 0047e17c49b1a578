// The real program under a pseudo-terminal, as a user at a console meets it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "poll_until.h"

namespace {

class Terminal {
   public:
    Terminal() {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            // No opener on PATH, so that nothing is started on the machine running the tests.
            setenv("PATH", "/nonexistent", 1);
            execl(ZELVANE_BINARY, ZELVANE_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    bool started() const { return pid_ > 0; }

    // Reads what the program writes until `text` has appeared, for up to ten seconds.
    bool wait_for(const std::string& text) {
        const auto shown = [&] { return screen.find(text) != std::string::npos; };
        // Once the program can write no more, what has been shown is all there is.
        return poll_until([&] { return shown() || !read_some() || shown(); }) && shown();
    }

    // Whether the program is blocked in a sleep (rather than in a read, or running), for up to
    // ten seconds. Typed keys echo before the program has read them, so only this tells that a
    // pause has begun. Without /proc/PID/syscall it is taken on trust.
    bool wait_until_sleeping() const {
        const std::string path = "/proc/" + std::to_string(pid_) + "/syscall";
        return poll_until([&] {
            std::ifstream file(path);
            if (!file) return true;
            long number = -1;  // stays so while the program runs: the file then says "running"
            file >> number;
#ifdef SYS_nanosleep
            if (number == SYS_nanosleep) return true;
#endif
            return number == SYS_clock_nanosleep;
        });
    }

    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    termios settings() const {
        termios now{};
        tcgetattr(master_, &now);
        return now;
    }

    // The wait status once the program has ended within `limit`; -1 otherwise.
    int wait_status(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        int status = -1;
        const bool ended = poll_until(
            [&] {
                if (waitpid(pid_, &status, WNOHANG) == pid_) return true;
                read_some();  // so that the program is never stuck writing
                return false;
            },
            limit);
        reaped_ = reaped_ || ended;
        return ended ? status : -1;
    }

    // The exit status, once the program has ended within ten seconds; -1 otherwise.
    int exit_status() {
        const int status = wait_status();
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string screen;

   private:
    // Reads what the program has written, if anything; false once it can write no more.
    bool read_some() {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0) return true;
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        screen.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

TEST(UnderATerminal, PromptIsShownBeforeAnythingIsTypedAndTheScreenIsCleared) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    EXPECT_EQ(terminal.screen.rfind("\x1b[H\x1b[2J\x1b[3J", 0), 0u) << terminal.screen;

    terminal.type("7\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    terminal.type("\r");
    ASSERT_TRUE(terminal.wait_for("back to the main menu\r\n")) << terminal.screen;

    // Ctrl-D at an empty prompt ends input: the program ends the line and exits normally.
    terminal.type("\x04");
    EXPECT_EQ(terminal.exit_status(), 0);
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

TEST(UnderATerminal, CtrlCAtAPromptEndsAtOnceAndLeavesTheTerminalAsItWas) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    const termios before = terminal.settings();
    terminal.type("\x03");
    const int status = terminal.wait_status(std::chrono::seconds(2));
    ASSERT_NE(status, -1) << "still running two seconds after Ctrl-C";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_TRUE(same_settings(before, terminal.settings()));
}

// Takes the modules lesson from the menu to its last typed answer, after which it pauses.
void answer_the_modules_lesson(Terminal& terminal) {
    const std::pair<std::string, std::string> steps[] = {
        {"\n Selection:  ", "4\r"},
        {"press enter to continue..", "\r"},
        {"nothing for 5 seconds\r\n", "sleep(5)\r"},
        {"'from time import sleep'\r\n", "from time import sleep\r"},
        {"witness the magic\r\n", "sleep(5)\r"},
    };
    for (const auto& [shown, keys] : steps) {
        ASSERT_TRUE(terminal.wait_for(shown)) << terminal.screen;
        terminal.type(keys);
    }
}

TEST(UnderATerminal, CtrlCDuringThePauseOfTheModulesLessonEndsAtOnce) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_NO_FATAL_FAILURE(answer_the_modules_lesson(terminal));
    const termios before = terminal.settings();
    ASSERT_TRUE(terminal.wait_for("witness the magic\r\nsleep(5)\r\n")) << terminal.screen;
    ASSERT_TRUE(terminal.wait_until_sleeping()) << "the five-second pause did not begin";
    terminal.type("\x03");
    const int status = terminal.wait_status(std::chrono::seconds(2));
    ASSERT_NE(status, -1) << "still running two seconds after Ctrl-C";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(terminal.screen.find("seconds have passed"), std::string::npos);
    EXPECT_TRUE(same_settings(before, terminal.settings()));
}

// Keys typed while the program pauses answer nothing: the menu that follows waits for its choice.
TEST(UnderATerminal, LineTypedDuringTheLastPauseOfTheModulesLessonIsDropped) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_NO_FATAL_FAILURE(answer_the_modules_lesson(terminal));
    // Shown as the last pause begins, seven seconds on.
    ASSERT_TRUE(terminal.wait_for("you are finished with this topic!")) << terminal.screen;
    ASSERT_TRUE(terminal.wait_until_sleeping()) << "the last pause did not begin";
    terminal.screen.clear();
    terminal.type("\r");  // an impatient Enter
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    terminal.type("7\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    EXPECT_EQ(terminal.screen.find("invalid literal"), std::string::npos) << terminal.screen;
}

}  // namespace
