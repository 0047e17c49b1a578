// The one owner of the terminal on POSIX systems: its settings as found, the mode in use, and the
// signals that end, stop, continue or resize the program while a person is at it. The handlers
// only set flags, write to descriptors, change the settings, and end or stop the program itself.
#include "platform/posix/terminal_owner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>

#include "platform/posix/process.h"

namespace zelvane::platform::terminal_owner {
namespace {

// Shared with the handlers, which may come between any two instructions of the program.
using Flag = std::atomic<int>;
static_assert(Flag::is_always_lock_free, "a handler may only touch a lock-free atomic");

// Written before the handlers are installed, or while the handlers are told to leave them alone.
bool in_charge = false;
termios settings_at_start{};
// Published by mode_settings_known: written before it is set, read after it is seen set.
termios mode_settings{};
Flag mode_settings_known{0};
Flag in_use{static_cast<int>(TerminalMode::as_found)};
Flag pager_group{0};
Flag ending_signal{0};
Flag continued{0};
Flag resized{0};
Flag stopped{0};
Flag mode_owed{0};  // continued in the background, where the mode's settings could not be set
winsize size_at_hand_over{};
int wake_read = -1;  // the wait for a key or a pager watches this; each handler writes a byte
int wake_write = -1;

bool in_mode(TerminalMode mode) noexcept { return in_use == static_cast<int>(mode); }

constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int handled_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
// Whether each of handled_signals has the owner's handler, rather than the caller's SIG_IGN.
bool handled[std::size(handled_signals)] = {};
struct sigaction child_action_before {};

bool is_handled(int signal_number) {
    for (std::size_t i = 0; i < std::size(handled_signals); ++i) {
        if (handled_signals[i] == signal_number) return handled[i];
    }
    return false;
}

void wake() noexcept {
    const char byte = 0;
    (void)!write(wake_write, &byte, 1);  // a full pipe wakes the wait just as well
}

// The settings a mode uses, made known to the handlers once they are whole.
void publish_mode_settings() noexcept {
    std::atomic_signal_fence(std::memory_order_release);
    mode_settings_known = 1;
}

void drain_wakes() noexcept {
    char bytes[64];
    while (read(wake_read, bytes, sizeof bytes) > 0) {
    }
}

// Changes nothing from the background: that would stop the program with SIGTTOU.
void set_terminal(const termios& settings, int when = TCSANOW) noexcept {
    if (in_foreground()) tcsetattr(0, when, &settings);
}

void set_action(int signal_number, void (*handler)(int)) noexcept {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A handler that returns lets reads and writes go on; the waits (poll, nanosleep) are woken.
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void change_mask(int how, int signal_number, sigset_t* before = nullptr) noexcept {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal_number);
    sigprocmask(how, &signals, before);
}

void on_stop(int);

// Stops the program as SIGTSTP does by default; once it is continued, the handler is back.
void stop_now() noexcept {
    stopped = 1;
    sigset_t mask_before;
    set_action(SIGTSTP, SIG_DFL);
    change_mask(SIG_UNBLOCK, SIGTSTP, &mask_before);
    raise(SIGTSTP);
    // Another Ctrl-Z from here on waits for the handler rather than stopping with the mode on.
    change_mask(SIG_BLOCK, SIGTSTP);
    set_action(SIGTSTP, on_stop);
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

// While a pager runs, it is ended first (see end_pager); the program ends once it has gone.
void on_ending_signal(int signal_number) {
    if (in_mode(TerminalMode::pager) && pager_group > 0) {
        const int saved_errno = errno;
        ending_signal = signal_number;
        kill(-pager_group, signal_number);
        kill(-pager_group, SIGCONT);  // a stopped pager meets it too
        errno = saved_errno;
        return;
    }
    set_terminal(settings_at_start);
    end_by(signal_number);
}

void on_stop(int) {
    const int saved_errno = errno;
    if (in_mode(TerminalMode::pager) && pager_group > 0) {
        // The pager stops; the program stops with it once it sees that.
        kill(-pager_group, SIGTSTP);
    } else {
        if (in_mode(TerminalMode::editing) && in_foreground() && tcgetattr(0, &mode_settings) == 0)
            publish_mode_settings();
        set_terminal(settings_at_start);
        stop_now();
    }
    errno = saved_errno;
}

void on_continue(int) {
    const int saved_errno = errno;
    if ((in_mode(TerminalMode::editing) || in_mode(TerminalMode::quiet)) && mode_settings_known) {
        std::atomic_signal_fence(std::memory_order_acquire);
        if (in_foreground())
            set_terminal(mode_settings);
        else
            mode_owed = 1;
    }
    continued = 1;
    wake();
    errno = saved_errno;
}

void on_resize(int) {
    const int saved_errno = errno;
    resized = 1;
    wake();
    errno = saved_errno;
}

void on_child(int) {
    const int saved_errno = errno;
    wake();
    errno = saved_errno;
}

bool open_wake_pipe() {
    int ends[2];
    if (!open_pipe(ends)) return false;
    for (const int end : ends) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    wake_read = ends[0];
    wake_write = ends[1];
    return true;
}

void install_handlers() {
    for (std::size_t i = 0; i < std::size(handled_signals); ++i) {
        const int signal_number = handled_signals[i];
        struct sigaction before {};
        sigaction(signal_number, nullptr, &before);
        if (before.sa_handler == SIG_IGN) continue;  // the caller's choice, as nohup makes it
        handled[i] = true;
        void (*handler)(int) = on_ending_signal;
        if (signal_number == SIGTSTP) handler = on_stop;
        if (signal_number == SIGCONT) handler = on_continue;
        if (signal_number == SIGWINCH) handler = on_resize;
        set_action(signal_number, handler);
    }
}

// Gives the terminal to `group` from wherever the program is: SIGTTOU held off for that call.
void give_terminal_to(pid_t group) noexcept {
    sigset_t mask_before;
    change_mask(SIG_BLOCK, SIGTTOU, &mask_before);
    tcsetpgrp(0, group);
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

// The pager has stopped (Ctrl-Z reached its group): the program stops as a job of the shell does,
// with the terminal as found, and once in the foreground again continues the pager as it was;
// unless an ending signal came meanwhile, which ends the pager where it is.
void stop_with_pager() {
    termios pager_settings{};
    const bool have_pager_settings = tcgetattr(0, &pager_settings) == 0;
    give_terminal_to(getpgrp());
    set_terminal(settings_at_start);
    if (is_handled(SIGTSTP)) stop_now();
    wait_until_in_foreground();
    if (ending_signal != 0) return;
    if (have_pager_settings) set_terminal(pager_settings);
    give_terminal_to(pager_group);
    kill(-pager_group, SIGCONT);
}

// How long a pager given an ending signal has to end before it is killed: less ignores SIGINT,
// and one left in the background may stop again on the terminal rather than end.
constexpr int pager_grace_ms = 500;

// The pager's group has had the ending signal and SIGCONT: waits for the pager to end, killing the
// group after the grace. Its wait status, or -1.
int end_pager(pid_t pager) {
    const long long deadline = milliseconds_now() + pager_grace_ms;
    for (;;) {
        int status = 0;
        const pid_t changed = waitpid(pager, &status, WNOHANG);
        if (changed == pager) return status;
        if (changed < 0 && errno != EINTR) return -1;
        const long long left = deadline - milliseconds_now();
        if (left <= 0) break;
        pollfd wakes{wake_read, POLLIN, 0};
        if (poll(&wakes, 1, static_cast<int>(left)) > 0) drain_wakes();
    }
    kill(-pager_group, SIGKILL);
    return wait_for(pager);
}

}  // namespace

void start_owning() {
    if (in_charge || !isatty(0) || tcgetattr(0, &settings_at_start) != 0 || !open_wake_pipe()) return;
    in_charge = true;
    install_handlers();
}

bool in_foreground() noexcept { return tcgetpgrp(0) == getpgrp(); }

ModeScope::ModeScope(TerminalMode mode) {
    if (!in_charge) return;
    if (mode == TerminalMode::quiet) {
        mode_settings_known = 0;
        mode_settings = settings_at_start;
        mode_settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        publish_mode_settings();
        in_use = static_cast<int>(TerminalMode::quiet);
        set_terminal(mode_settings);
    } else if (mode == TerminalMode::editing) {
        mode_settings_known = 0;  // libedit's own, known once it has set them
        in_use = static_cast<int>(TerminalMode::editing);
    } else {
        ending_signal = 0;
        in_use = static_cast<int>(TerminalMode::pager);
        struct sigaction action {};
        action.sa_handler = on_child;
        sigemptyset(&action.sa_mask);
        // Stops count too: a pager stopped by Ctrl-Z stops the program.
        action.sa_flags = SA_RESTART;
        sigaction(SIGCHLD, &action, &child_action_before);
    }
}

ModeScope::~ModeScope() {
    if (!in_charge) return;
    mode_owed = 0;
    set_terminal(settings_at_start);
    const bool was_pager = in_mode(TerminalMode::pager);
    in_use = static_cast<int>(TerminalMode::as_found);
    mode_settings_known = 0;
    if (was_pager) sigaction(SIGCHLD, &child_action_before, nullptr);
}

bool wait_for_key() {
    pollfd waits[2] = {{0, POLLIN, 0}, {wake_read, POLLIN, 0}};
    for (;;) {
        if (continued || resized) return false;
        if (poll(waits, wake_read >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return true;
        }
        if (waits[1].revents) drain_wakes();
        if (waits[0].revents) return true;
    }
}

void set_mode_owed() noexcept {
    if (!mode_owed || !in_foreground()) return;
    mode_owed = 0;
    if (!mode_settings_known) return;
    std::atomic_signal_fence(std::memory_order_acquire);
    set_terminal(mode_settings);
}

Interruption consume_interruption() noexcept {
    Interruption interruption;
    interruption.continued = continued.exchange(0) != 0;
    interruption.resized = resized.exchange(0) != 0;
    interruption.stopped = stopped.exchange(0) != 0;
    return interruption;
}

// bash gives the terminal back on `fg` to a job it left running after `bg` without a SIGCONT, so
// the wait looks again on a short timeout. The signals whose handlers act on what is looked at are
// held between a look and the wait, which lets them in.
void wait_until_in_foreground() {
    if (!in_charge) return;
    sigset_t held, mask_before;
    sigemptyset(&held);
    for (const int signal_number : ending_signals) sigaddset(&held, signal_number);
    sigaddset(&held, SIGCONT);
    sigprocmask(SIG_BLOCK, &held, &mask_before);
    for (;;) {
        // A pager given an ending signal is ended from the background.
        if (in_mode(TerminalMode::pager) && ending_signal != 0) break;
        const pid_t foreground = tcgetpgrp(0);
        if (foreground == getpgrp()) break;
        // The terminal hung up, or is no longer the session's: nothing will give it back.
        if (foreground < 0) on_ending_signal(SIGHUP);
        timespec look_again{0, look_again_ms * 1000 * 1000};
        pselect(0, nullptr, nullptr, nullptr, &look_again, &mask_before);
    }
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

void hand_over_to(pid_t group) {
    ioctl(1, TIOCGWINSZ, &size_at_hand_over);
    pager_group = group;
    give_terminal_to(group);
}

PagerWait wait_for_pager(pid_t pager, int ready_to_write) {
    for (;;) {
        if (ending_signal != 0) {
            const int status = end_pager(pager);
            reclaim_from_pager();
            return {false, {status, ending_signal}};
        }
        int status = 0;
        // The wake pipe tells of a change, so that an ending signal is seen while the pager runs;
        // without one (no owner in charge), the wait is for the pager alone.
        const bool looks_again = wake_read >= 0 || ready_to_write >= 0;
        const pid_t changed = waitpid(pager, &status, WUNTRACED | (looks_again ? WNOHANG : 0));
        if (changed == pager && WIFSTOPPED(status)) {
            stop_with_pager();
            continue;
        }
        if (changed == pager || (changed < 0 && errno != EINTR)) {
            reclaim_from_pager();
            return {false, {changed == pager ? status : -1, ending_signal}};
        }
        if (changed < 0) continue;
        pollfd waits[2] = {{ready_to_write, POLLOUT, 0}, {wake_read, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) return {true, {}};
        if (waits[1].revents) drain_wakes();
        if (waits[0].revents) return {true, {}};
    }
}

void reclaim_from_pager() {
    if (!in_charge) return;
    // Where the shell has the terminal (the program stopped, then killed), it keeps it.
    if (tcgetpgrp(0) == pager_group) give_terminal_to(getpgrp());
    pager_group = 0;
    // Keys the pager left unread were meant for it.
    set_terminal(settings_at_start, TCSAFLUSH);
    // A resize meanwhile signalled the pager's group alone.
    winsize size{};
    if (ioctl(1, TIOCGWINSZ, &size) == 0 &&
        (size.ws_col != size_at_hand_over.ws_col || size.ws_row != size_at_hand_over.ws_row))
        resized = 1;
}

void end_by(int signal_number) {
    set_action(signal_number, SIG_DFL);
    change_mask(SIG_UNBLOCK, signal_number);
    raise(signal_number);
    _exit(128 + signal_number);
}

}  // namespace zelvane::platform::terminal_owner
