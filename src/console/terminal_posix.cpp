// The terminal on POSIX systems: whether a person is at one, its width and clearing, and quiet
// pauses that leave it as found however the program ends or stops.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string_view>

#include "console/libedit_posix.h"
#include "console/platform.h"
#include "console/terminfo_posix.h"

namespace zelvane::platform {
namespace {

// Found in the compiled entries, so that a terminal is known without the line editor's library.
// Only where the system keeps no such folder is that library's terminal part asked, quietly,
// before the editor could complain of an unknown TERM on the screen.
bool terminal_is_described(const char* term) {
    const terminfo::Lookup lookup = terminfo::find_entry(term);
    if (lookup != terminfo::Lookup::no_folder) return lookup == terminfo::Lookup::found;
    const libedit::Functions* lib = libedit::functions();
    char entry[4096];
    return lib && lib->tgetent(entry, term) == 1;
}

Terminal decide_terminal() {
    if (!isatty(0) || !isatty(1)) return Terminal::none;
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::string_view(term) == "dumb" || !terminal_is_described(term))
        return Terminal::dumb;
    return Terminal::capable;
}

// The terminal's settings as found before a pause changed them, for the signal handlers to put
// back. Written before the handlers are installed, and only read by them.
termios settings_before_pause{};
volatile std::sig_atomic_t pausing = 0;

void echo_off() {
    termios quiet = settings_before_pause;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tcsetattr(0, TCSANOW, &quiet);
}

void handle_signal(int signal_number);

constexpr int guarded_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};
using SignalActions = struct sigaction[std::size(guarded_signals)];

void install_pause_handlers(SignalActions* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handle_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(guarded_signals); ++i)
        sigaction(guarded_signals[i], &action, previous ? &(*previous)[i] : nullptr);
}

// Puts the terminal back, then lets the signal do what it does by default: end the program with
// its own status, or stop it. Once continued, the pause goes on quietly.
void handle_signal(int signal_number) {
    const int saved_errno = errno;
    tcsetattr(0, TCSANOW, &settings_before_pause);
    signal(signal_number, SIG_DFL);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal_number);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal_number);
    // Only a stop comes back here.
    if (pausing) {
        install_pause_handlers();
        echo_off();
    }
    errno = saved_errno;
}

// Echo is off while it lives, with the terminal put back by signals that end or stop the program.
class QuietTerminal {
   public:
    QuietTerminal() : active_(isatty(0) && tcgetattr(0, &settings_before_pause) == 0) {
        if (!active_) return;
        pausing = 1;
        install_pause_handlers(&previous_);
        echo_off();
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;
    ~QuietTerminal() {
        if (!active_) return;
        pausing = 0;
        for (std::size_t i = 0; i < std::size(guarded_signals); ++i)
            sigaction(guarded_signals[i], &previous_[i], nullptr);
        tcsetattr(0, TCSANOW, &settings_before_pause);
    }

   private:
    bool active_;
    SignalActions previous_{};
};

}  // namespace

// A terminal's interrupt key ends the program by its signal's default, as wanted.
void prepare_console() {}

Terminal terminal() {
    static const Terminal decided = decide_terminal();
    return decided;
}

std::size_t line_width() {
    winsize size{};
    if (ioctl(1, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

// Cursor home, erase the screen, erase the scrollback.
const ScreenClearing screen_clearing{"\x1b[H\x1b[2J\x1b[3J", nullptr};

void sleep_seconds(int seconds) {
    const QuietTerminal quiet;
    timespec left{seconds, 0};
    while (nanosleep(&left, &left) < 0 && errno == EINTR) {
    }
}

void discard_typed_ahead_input() {
    if (isatty(0)) tcflush(0, TCIFLUSH);
}

}  // namespace zelvane::platform
