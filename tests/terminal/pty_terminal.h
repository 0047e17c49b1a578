// The real program under a pseudo-terminal, as a user at a console meets it: what it shows, what
// is typed into it, and how it ends. Between the test and the program stands a small shell with
// job control, the terminal's session leader: it starts the program as a job of its own in the
// terminal's foreground, so that Ctrl-Z really stops it (the kernel drops a terminal's stop for
// a process group whose parent is outside the session), and continues it when told, as `fg` does.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if defined(ZELVANE_HAVE_PTY_H)
#include <pty.h>
#elif defined(ZELVANE_HAVE_UTIL_H)
#include <util.h>
#elif defined(ZELVANE_HAVE_LIBUTIL_H)
#include <libutil.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/poll_until.h"

namespace zelvane::testing {

// How the program is started: its terminal's size, changes to its environment (a name without
// a value is removed) on top of PATH=/nonexistent and TERM=xterm, the folder it starts in, the
// command that starts it (the program itself where empty) and the signals its caller ignores.
struct TerminalSetup {
    unsigned short columns = 80;
    unsigned short rows = 24;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::string working_folder;
    std::vector<std::string> command;
    std::vector<int> ignored_signals;
};

namespace job_control {

// What the shell tells the test.
struct Report {
    enum Kind : int { started, stopped, ended } kind;
    int value;  // the job's process id once started, else its wait status
};

inline void send(int fd, Report report) { (void)!write(fd, &report, sizeof report); }

// The job's side of the fork: a process group of its own, made the terminal's foreground group
// (from the background, so with SIGTTOU held off), then the command.
[[noreturn]] inline void start_job(const TerminalSetup& setup) {
    setpgid(0, 0);
    sigset_t stop_on_output, none;
    sigemptyset(&stop_on_output);
    sigaddset(&stop_on_output, SIGTTOU);
    sigemptyset(&none);
    sigprocmask(SIG_BLOCK, &stop_on_output, nullptr);
    tcsetpgrp(0, getpid());
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // No opener on PATH, so that nothing is started on the machine running the tests.
    setenv("PATH", "/nonexistent", 1);
    setenv("TERM", "xterm", 1);
    for (const auto& [name, value] : setup.environment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    for (const int signal_number : setup.ignored_signals) signal(signal_number, SIG_IGN);
    if (!setup.working_folder.empty() && chdir(setup.working_folder.c_str()) != 0) _exit(126);
    std::vector<std::string> command = setup.command;
    if (command.empty()) command.push_back(ZELVANE_BINARY);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// What the test tells the shell to do with the stopped job, until it is in the foreground again.
enum Command : char {
    fg = 'f',         // the terminal handed over and SIGCONT, as `fg` is in dash
    bg = 'b',         // SIGCONT alone: the job runs on in the background
    give_back = 'g',  // the terminal handed over alone, as bash's `fg` is for a job that runs
    kill_job = 'k',   // SIGTERM and SIGCONT, as `kill %1`; the shell keeps the terminal
};

// Acts on the test's commands for the stopped job until it is to be waited for again.
inline void follow_commands(pid_t job, int commands) {
    for (;;) {
        char command = 0;
        if (read(commands, &command, 1) != 1) _exit(0);
        if (command == fg || command == give_back) tcsetpgrp(0, job);
        if (command == kill_job) kill(-job, SIGTERM);
        if (command != give_back) kill(-job, SIGCONT);
        if (command != bg) return;
    }
}

// The shell: waits for the job as shells do, takes the terminal back while it is stopped and
// does with it what the test says, and once it has ended, lets go of the terminal and waits until
// the test is done. Like dash, it passes no hang-up on to its jobs.
[[noreturn]] inline void run_shell(const TerminalSetup& setup, int reports, int commands) {
    const pid_t job = fork();
    if (job == 0) start_job(setup);
    setpgid(job, job);
    for (const int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT})
        signal(signal_number, SIG_IGN);
    tcsetpgrp(0, job);
    send(reports, {Report::started, job});
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            _exit(1);
        }
        if (!WIFSTOPPED(status)) {
            send(reports, {Report::ended, status});
            break;
        }
        tcsetpgrp(0, getpgrp());
        send(reports, {Report::stopped, status});
        follow_commands(job, commands);
    }
    for (const int fd : {0, 1, 2}) close(fd);
    char ignored = 0;
    while (read(commands, &ignored, 1) > 0) {
    }
    _exit(0);
}

}  // namespace job_control

class Terminal {
   public:
    explicit Terminal(const TerminalSetup& setup = {}) {
        int reports[2], commands[2];
        if (pipe(reports) != 0 || pipe(commands) != 0) return;
        for (const int fd : {reports[0], reports[1], commands[0], commands[1]})
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        winsize size{};
        size.ws_col = setup.columns;
        size.ws_row = setup.rows;
        shell_ = forkpty(&master_, nullptr, nullptr, &size);
        if (shell_ == 0) {
            close(reports[0]);
            close(commands[1]);
            job_control::run_shell(setup, reports[1], commands[0]);
        }
        close(reports[1]);
        close(commands[0]);
        reports_ = reports[0];
        commands_ = commands[1];
        if (shell_ < 0) return;
        const std::optional<job_control::Report> started = next_report(std::chrono::seconds(10));
        if (started && started->kind == job_control::Report::started) pid_ = started->value;
    }
    ~Terminal() {
        if (pid_ > 0 && !ended_) kill(pid_, SIGKILL);
        if (commands_ >= 0) close(commands_);
        if (shell_ > 0) {
            kill(shell_, SIGKILL);
            waitpid(shell_, nullptr, 0);
        }
        for (const int fd : {master_, reports_}) {
            if (fd >= 0) close(fd);
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return pid_ > 0; }
    // The process started: the program, or the command that starts it.
    pid_t pid() const { return pid_; }

    // Tells the program that its terminal now has this size, as a terminal emulator does.
    void resize(unsigned short columns, unsigned short rows) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = rows;
        ioctl(master_, TIOCSWINSZ, &size);
    }

    // Reads what the program writes until `text` has appeared, for up to ten seconds; with
    // `times`, until it has appeared that many times.
    bool wait_for(const std::string& text, std::size_t times = 1) {
        const auto shown = [&] {
            std::size_t count = 0;
            for (std::size_t at = screen.find(text); at != std::string::npos;
                 at = screen.find(text, at + 1)) {
                if (++count == times) return true;
            }
            return false;
        };
        // Once the program can write no more, what has been shown is all there is.
        return poll_until([&] { return shown() || !read_some() || shown(); }) && shown();
    }

    // Whether the program is blocked in a sleep (rather than in a read, or running), for up to
    // ten seconds. Typed keys echo before the program has read them, so only this tells that a
    // pause has begun.
    bool wait_until_sleeping() const {
        return wait_until_blocked([](long number) {
#ifdef SYS_nanosleep
            if (number == SYS_nanosleep) return true;
#endif
#ifdef SYS_clock_nanosleep
            return number == SYS_clock_nanosleep;
#else
            return number >= 0;
#endif
        });
    }

    // Whether the program is blocked waiting neither for a key nor for a child, for up to ten
    // seconds: in the background, that is its wait for the terminal.
    bool wait_until_waiting_for_the_terminal() const {
        return wait_until_blocked([](long number) {
            for (const long key_or_child : {long{SYS_read}, long{SYS_ppoll}, long{SYS_wait4}}) {
                if (number == key_or_child) return false;
            }
#ifdef SYS_poll
            if (number == SYS_poll) return false;
#endif
            return number >= 0;
        });
    }

    // Whether the program is blocked in a system call whose number `accepted` accepts, for up to
    // ten seconds. Without /proc/PID/syscall it is taken on trust.
    template <typename Accepted>
    bool wait_until_blocked(Accepted accepted) const {
        const std::string path = "/proc/" + std::to_string(pid_) + "/syscall";
        return poll_until([&] {
            std::ifstream file(path);
            if (!file) return true;
            long number = -1;  // stays so while the program runs: the file then says "running"
            file >> number;
            return accepted(number);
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

    // Whether the job has stopped, within ten seconds; the shell then has the terminal back.
    bool wait_until_stopped() {
        const std::optional<job_control::Report> report = next_report(std::chrono::seconds(10));
        if (report && report->kind == job_control::Report::ended) end_status_ = report->value;
        return report && report->kind == job_control::Report::stopped;
    }

    // Continues the stopped job in the terminal's foreground, as `fg` does.
    void continue_in_foreground() { command(job_control::fg); }
    // What else a shell does with a stopped job.
    void command(job_control::Command command) { (void)!write(commands_, &command, 1); }

    // Closes the terminal, as its window closes: the shell, its session's leader, is hung up.
    void hang_up() {
        close(master_);
        master_ = -1;
    }

    // The wait status once the job has ended within `limit`; -1 otherwise.
    int wait_status(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!end_status_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return -1;
            const std::optional<job_control::Report> report = next_report(left);
            if (!report) return -1;
            if (report->kind == job_control::Report::ended) end_status_ = report->value;
        }
        ended_ = true;
        return *end_status_;
    }

    // Reads what is left to show once the program and all it started have ended, for up to ten
    // seconds: until nothing holds the terminal open.
    bool read_to_end() {
        return poll_until([&] { return !read_some(); });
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

    // The shell's next report within `limit`, reading the screen meanwhile so that the program is
    // never stuck writing.
    std::optional<job_control::Report> next_report(std::chrono::milliseconds limit) {
        std::optional<job_control::Report> report;
        poll_until(
            [&] {
                pollfd fd{reports_, POLLIN, 0};
                if (poll(&fd, 1, 0) > 0) {
                    job_control::Report got{};
                    if (read(reports_, &got, sizeof got) == static_cast<ssize_t>(sizeof got)) report = got;
                    return true;
                }
                read_some();
                return false;
            },
            limit);
        return report;
    }

    int master_ = -1;
    int reports_ = -1;
    int commands_ = -1;
    pid_t shell_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::optional<int> end_status_;
};

// Whether process `pid` has ended: gone, or a zombie that its new parent has not reaped yet.
inline bool has_ended(pid_t pid) {
    if (kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    std::getline(stat, fields);
    const std::size_t name_end = fields.rfind(')');
    return name_end != std::string::npos && fields.compare(name_end, 3, ") Z") == 0;
}

// How many times `text` is in `screen` before the first `marker`.
inline std::size_t times_before(const std::string& screen, const std::string& text,
                                const std::string& marker) {
    const std::string before = screen.substr(0, screen.find(marker));
    std::size_t count = 0;
    for (std::size_t at = before.find(text); at != std::string::npos; at = before.find(text, at + 1)) ++count;
    return count;
}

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

// Takes the modules lesson to its five-second pause, and waits until the program sleeps in it.
inline void reach_the_five_second_pause(Terminal& terminal) {
    ASSERT_NO_FATAL_FAILURE(answer_the_modules_lesson(terminal));
    ASSERT_TRUE(terminal.wait_for("witness the magic\r\nsleep(5)\r\n")) << terminal.screen;
    ASSERT_TRUE(terminal.wait_until_sleeping()) << "the five-second pause did not begin";
}

}  // namespace zelvane::testing
