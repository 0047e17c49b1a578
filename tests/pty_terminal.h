// The real program under a pseudo-terminal, as a user at a console meets it: what it shows, what
// is typed into it, and how it ends.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "poll_until.h"

namespace zelvane::testing {

// How the program is started: its terminal's size, changes to its environment (a name without
// a value is removed) on top of PATH=/nonexistent and TERM=xterm, and the folder it starts in.
struct TerminalSetup {
    unsigned short columns = 80;
    unsigned short rows = 24;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::string working_folder;
};

class Terminal {
   public:
    explicit Terminal(const TerminalSetup& setup = {}) {
        winsize size{};
        size.ws_col = setup.columns;
        size.ws_row = setup.rows;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            // No opener on PATH, so that nothing is started on the machine running the tests.
            setenv("PATH", "/nonexistent", 1);
            setenv("TERM", "xterm", 1);
            for (const auto& [name, value] : setup.environment) {
                if (value)
                    setenv(name.c_str(), value->c_str(), 1);
                else
                    unsetenv(name.c_str());
            }
            if (!setup.working_folder.empty() && chdir(setup.working_folder.c_str()) != 0) _exit(126);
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
    pid_t pid() const { return pid_; }

    // Tells the program that its terminal now has this size, as a terminal emulator does.
    void resize(unsigned short columns, unsigned short rows) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = rows;
        ioctl(master_, TIOCSWINSZ, &size);
    }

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

// The settings of a new pseudo-terminal, as the program finds its own before it changes them.
inline termios fresh_settings() {
    int master = -1, slave = -1;
    termios settings{};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(master, &settings);
        close(slave);
        close(master);
    }
    return settings;
}

inline bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Takes the modules lesson from the menu to its last typed answer, after which it pauses.
inline void answer_the_modules_lesson(Terminal& terminal) {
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

}  // namespace zelvane::testing
