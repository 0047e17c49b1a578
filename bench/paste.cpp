// A long line pasted at a pseudo-terminal, as a person's terminal delivers it, beside `cat`
// echoing the same line at a pseudo-terminal set -icanon -echo: from the first byte written until the
// program has answered (the menu's refusal, or cat's copy of the line). Prints the best wall
// time of each, measured alternately in the same run.
//   paste RUNS BYTES PROGRAM CAT
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A program started at a new pseudo-terminal 80 columns wide, TERM=xterm, no opener on PATH.
struct Started {
    int master;
    pid_t pid;
};

Started start(const char* program, bool for_cat) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) std::exit(2);
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        setenv("PATH", "/nonexistent", 1);
        // cat is the one to echo, as libedit is for the program: the terminal's own echo is dropped
        // where the reader falls behind, which would leave the end of the line unseen.
        if (for_cat) {
            termios settings{};
            tcgetattr(0, &settings);
            settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            tcsetattr(0, TCSANOW, &settings);
        }
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // A line typed before the terminal is set -icanon could fill the canonical line and stall.
    for (termios now{}; for_cat && tcgetattr(master, &now) == 0 && (now.c_lflag & ICANON);) usleep(1000);
    return {master, pid};
}

// Reads what is shown into `screen` until `done(screen, from)` finds what it waits for in what
// came from `from` on, writing `keys` meanwhile as fast as the terminal takes them; false if the
// program ended first.
template <class Done>
bool exchange(int master, std::string_view keys, std::string& screen, Done done) {
    char buffer[64 * 1024];
    for (std::size_t from = 0; !done(screen, from);) {
        from = screen.size();
        pollfd fd{master, static_cast<short>(POLLIN | (keys.empty() ? 0 : POLLOUT)), 0};
        if (poll(&fd, 1, -1) < 0) continue;
        if (fd.revents & POLLIN) {
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) screen.append(buffer, static_cast<std::size_t>(got));
        } else if (fd.revents & (POLLHUP | POLLERR)) {
            return false;
        }
        if (!keys.empty() && (fd.revents & POLLOUT)) {
            const ssize_t put = write(master, keys.data(), keys.size());
            if (put > 0) keys.remove_prefix(static_cast<std::size_t>(put));
        }
    }
    return true;
}

void stop(const Started& started) {
    kill(started.pid, SIGKILL);
    waitpid(started.pid, nullptr, 0);
    close(started.master);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double paste_at_menu(const char* program, const std::string& line) {
    const Started started = start(program, false);
    std::string screen;
    const auto shown = [](std::string_view text) {
        return [text](const std::string& s, std::size_t from) {
            return s.find(text, from < text.size() ? 0 : from - text.size()) != std::string::npos;
        };
    };
    if (!exchange(started.master, "", screen, shown(" Selection:  "))) std::exit(1);
    screen.clear();
    const auto begun = std::chrono::steady_clock::now();
    const bool answered = exchange(started.master, line + "\r", screen, shown("You entered letters"));
    const double took = seconds_since(begun);
    stop(started);
    if (!answered || screen.find("invalid literal for int()") == std::string::npos) {
        std::fprintf(stderr, "%s did not refuse the line\n", program);
        std::exit(1);
    }
    return took;
}

double paste_at_cat(const char* cat, const std::string& line) {
    const Started started = start(cat, true);
    std::string screen;
    const auto begun = std::chrono::steady_clock::now();
    const bool answered = exchange(
        started.master, line + "\r", screen,
        [](const std::string& s, std::size_t from) { return s.find('\n', from) != std::string::npos; });
    const double took = seconds_since(begun);
    stop(started);
    if (!answered) std::exit(1);
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: paste RUNS BYTES PROGRAM CAT\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string line(static_cast<std::size_t>(std::atol(argv[2])), 'a');
    double program_best = 1e9, cat_best = 1e9;
    for (int i = 0; i < runs; ++i) {
        program_best = std::min(program_best, paste_at_menu(argv[3], line));
        cat_best = std::min(cat_best, paste_at_cat(argv[4], line));
    }
    std::printf("%.6f %.6f\n", program_best, cat_best);
    return 0;
}
