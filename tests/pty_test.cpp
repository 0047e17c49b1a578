// The real program under a pseudo-terminal, as a user at a console meets it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (screen.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) return false;
            screen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // The exit status, once the program has ended within ten seconds; -1 otherwise.
    int exit_status() {
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            // Keeps draining the terminal, so that the program is never stuck writing.
            char buffer[4096];
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0 || read(master_, buffer, sizeof buffer) <= 0) usleep(100'000);
        }
        return -1;
    }

    std::string screen;

   private:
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

}  // namespace
