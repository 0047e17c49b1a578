// The terminal on POSIX systems: whether a person is at one, its width and clearing, and quiet
// pauses (its settings and signals belong to its owner, terminal_owner_posix.cpp).
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/posix/process.h"
#include "platform/posix/terminal_description.h"
#include "platform/posix/terminal_owner.h"
#include "platform/start.h"

namespace zelvane::platform {
namespace {

TerminalKind decide_terminal() {
    if (!isatty(0) || !isatty(1)) return TerminalKind::none;
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::string_view(term) == "dumb" || !terminal_description::describes(term))
        return TerminalKind::dumb;
    return TerminalKind::capable;
}

}  // namespace

// At a terminal its owner takes charge of its settings and of the signals that end, stop or
// resize the program; elsewhere the interrupt key ends it by its signal's default, as wanted.
// SIGCHLD ignored by a caller, and so inherited, would have children reaped unseen and every
// wait for one fail: the program waits for its own.
void prepare_console() {
    std::signal(SIGCHLD, SIG_DFL);
    terminal_owner::start_owning();
}

TerminalKind terminal_kind() {
    static const TerminalKind decided = decide_terminal();
    return decided;
}

std::size_t line_width() {
    winsize size{};
    if (ioctl(1, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

const ScreenClearing screen_clearing = ansi_screen_clearing;

// In slices, so that the keys typed stay unshown once the terminal is back after `bg` and bash's
// `fg`, which sends no SIGCONT.
void sleep_seconds(int seconds) {
    const terminal_owner::ModeScope quiet(terminal_owner::TerminalMode::quiet);
    const long long end = milliseconds_now() + 1000LL * seconds;
    for (long long left = end - milliseconds_now(); left > 0; left = end - milliseconds_now()) {
        const long long slice = std::min<long long>(left, terminal_owner::look_again_ms);
        timespec wait{0, static_cast<long>(slice * 1000000)};
        nanosleep(&wait, nullptr);
        terminal_owner::set_mode_owed();
    }
}

void discard_typed_ahead_input() {
    // From the background the flush would stop the program; nothing typed there is its own.
    if (isatty(0) && terminal_owner::in_foreground()) tcflush(0, TCIFLUSH);
}

}  // namespace zelvane::platform
