// The user's pager at a POSIX terminal: which one is started (PAGER, less, more, in that order,
// each handing over to the next where it cannot start), running it as a shell runs a job in the
// terminal's foreground, feeding it the text, and the screen left as before once it has gone.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/less_options.h"
#include "platform/posix/process.h"
#include "platform/posix/terminal_description.h"
#include "platform/posix/terminal_owner.h"
#include "platform/posix/terminfo.h"

extern char** environ;

namespace zelvane::platform {
namespace {

struct Pager {
    std::vector<std::string> command;
    // What it may do with the screen that it undoes itself when it quits but not when a signal
    // ends it.
    less_options::ScreenUse screen_use;
};

// What less does with the screen, given `arguments` besides the options in LESS.
Pager less_pager(std::vector<std::string> command, const std::vector<std::string>& arguments) {
    const char* environment = std::getenv("LESS");
    return {std::move(command), less_options::screen_use(environment ? environment : "", arguments)};
}

// The words of shell code, as far as they can give less options: split at spaces.
std::vector<std::string> words_of(std::string_view code) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < code.size();) {
        const std::size_t end = std::min(code.find(' ', at), code.size());
        if (end > at) words.emplace_back(code.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// In the order tried. PAGER is shell code, as git runs it; whatever it starts is taken to use
// the screen as less does.
std::vector<Pager> pagers_to_try(const std::vector<std::string>& less_options) {
    std::vector<Pager> pagers;
    if (is_set("PAGER")) {
        const std::string pager = std::getenv("PAGER");
        pagers.push_back(less_pager({"/bin/sh", "-c", pager}, words_of(pager)));
    }
    if (std::string less = find_on_path("less"); !less.empty()) {
        // Ctrl-C, which less itself ignores, closes the document as q does (less then ends with
        // status 2), and the lesson goes on; a PAGER of the user's own keeps its own ways.
        std::vector<std::string> command{less, "-K"};
        command.insert(command.end(), less_options.begin(), less_options.end());
        pagers.push_back(less_pager(std::move(command), less_options));
    }
    if (std::string more = find_on_path("more"); !more.empty())
        pagers.push_back({{more}, {false, false, false}});
    return pagers;
}

constexpr int job_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD};

// Runs in the forked child, so only async-signal-safe calls: a process group of its own made the
// terminal's foreground group (from the background, so with SIGTTOU held off), the text's pipe as
// standard input, the program's handlers gone and no signal blocked; ignored ones stay ignored.
[[noreturn]] void exec_pager(char* const argv[], int text) {
    setpgid(0, 0);
    tcsetpgrp(0, getpid());
    dup2(text, 0);
    close(text);
    for (const int signal_number : job_signals) {
        struct sigaction action {};
        sigaction(signal_number, nullptr, &action);
        if (action.sa_handler == SIG_IGN) continue;
        action.sa_handler = SIG_DFL;
        sigaction(signal_number, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    _exit(127);
}

// Starts `command` on the read end `text`; its process id (its group's too), or nothing. Signals
// that would be passed on to its group wait until the group is the terminal's.
std::optional<pid_t> start(std::vector<std::string> command, int text) {
    const std::vector<char*> argv = exec_arguments(command);
    sigset_t held, mask_before;
    sigfillset(&held);
    sigprocmask(SIG_BLOCK, &held, &mask_before);
    const pid_t pager = fork();
    if (pager == 0) exec_pager(argv.data(), text);
    if (pager > 0) {
        setpgid(pager, pager);  // either side may come first
        terminal_owner::hand_over_to(pager);
    }
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
    if (pager < 0) return std::nullopt;
    return pager;
}

// Writes `text` to the pager as it reads, with SIGPIPE held off: a pager that quits before the end
// costs nothing. How the pager ended, if it did meanwhile.
std::optional<terminal_owner::PagerEnd> feed(int to_pager, std::string_view text, pid_t pager) {
    fcntl(to_pager, F_SETFL, fcntl(to_pager, F_GETFL) | O_NONBLOCK);
    struct sigaction ignore {};
    struct sigaction pipe_action_before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &pipe_action_before);
    std::optional<terminal_owner::PagerEnd> ended;
    while (!text.empty()) {
        const ssize_t put = write(to_pager, text.data(), text.size());
        if (put > 0) {
            text.remove_prefix(static_cast<std::size_t>(put));
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const terminal_owner::PagerWait wait = terminal_owner::wait_for_pager(pager, to_pager);
            if (!wait.running) {
                ended = wait.end;
                break;
            }
        } else if (!(put < 0 && errno == EINTR)) {
            break;  // the pager reads no more
        }
    }
    sigaction(SIGPIPE, &pipe_action_before, nullptr);
    return ended;
}

// Writes `sequence` to the terminal whole; a terminal that has gone takes none.
void write_whole(std::string_view sequence) {
    while (!sequence.empty()) {
        const ssize_t put = write(1, sequence.data(), sequence.size());
        if (put > 0)
            sequence.remove_prefix(static_cast<std::size_t>(put));
        else if (!(put < 0 && errno == EINTR))
            return;
    }
}

// The terminal's own sequence, from its description.
void write_capability(std::size_t index, const char* termcap_id) {
    const char* term = std::getenv("TERM");
    if (term) write_whole(terminal_description::string_capability(term, index, termcap_id));
}

// A pager ended by a signal has not left the keypad mode and the alternate screen: the terminal's
// own sequences for that, from its description, where the terminal is still there (also from the
// background, where a stopped program was killed: SIGTTOU is held off for the writes).
void leave_screen_of(const Pager& pager, const terminal_owner::PagerEnd& end) {
    const bool ended_by_signal = end.ending_signal != 0 || (end.status != -1 && WIFSIGNALED(end.status));
    if (!ended_by_signal || tcgetpgrp(0) < 0) return;
    sigset_t output_stop, mask_before;
    sigemptyset(&output_stop);
    sigaddset(&output_stop, SIGTTOU);
    sigprocmask(SIG_BLOCK, &output_stop, &mask_before);
    // xterm's mouse reporting, as less turns it on: no description names it.
    if (pager.screen_use.mouse_reporting) write_whole("\x1b[?1006l\x1b[?1000l");
    if (pager.screen_use.keypad_mode) write_capability(terminfo::keypad_local, "ke");
    if (pager.screen_use.alternate_screen) write_capability(terminfo::exit_ca_mode, "te");
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

bool could_not_start(const terminal_owner::PagerEnd& end) {
    return end.status != -1 && WIFEXITED(end.status) &&
           (WEXITSTATUS(end.status) == 126 || WEXITSTATUS(end.status) == 127);
}

// Shows `text` in `pager` until it has ended; how it ended, or nothing where it could not start.
std::optional<terminal_owner::PagerEnd> run(const Pager& pager, std::string_view text) {
    int ends[2];
    if (!open_pipe(ends)) return std::nullopt;
    terminal_owner::PagerEnd end;
    {
        const terminal_owner::ModeScope paging(terminal_owner::TerminalMode::pager);
        const std::optional<pid_t> started = start(pager.command, ends[0]);
        close(ends[0]);
        if (!started) {
            close(ends[1]);
            terminal_owner::reclaim_from_pager();
            return std::nullopt;
        }
        std::optional<terminal_owner::PagerEnd> ended = feed(ends[1], text, *started);
        close(ends[1]);
        end = ended ? *ended : terminal_owner::wait_for_pager(*started).end;
        leave_screen_of(pager, end);
    }
    // The settings are as found again: a signal that came meanwhile may end the program now.
    if (end.ending_signal != 0) terminal_owner::end_by(end.ending_signal);
    if (could_not_start(end)) return std::nullopt;
    return end;
}

}  // namespace

bool show_in_pager(std::string_view text, const std::vector<std::string>& less_options) {
    for (const Pager& pager : pagers_to_try(less_options)) {
        if (run(pager, text)) return true;
    }
    return false;
}

}  // namespace zelvane::platform
