// Linux, macOS and other POSIX systems.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/libedit_posix.h"
#include "console/platform.h"

extern char** environ;

namespace zelvane::platform {
namespace {

#ifdef __APPLE__
constexpr const char* openers[] = {"open"};
#else
// wslview serves under WSL, where there is no xdg-open.
constexpr const char* openers[] = {"xdg-open", "wslview"};
#endif

bool is_executable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The full path of an executable found on PATH, or empty. Only absolute folders are searched:
// an empty or relative entry would mean the working directory, which holds the lesson folder's
// files and is no place to take a program from.
std::string find_on_path(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (dir.starts_with('/')) {
            std::string candidate(dir);
            candidate.append("/").append(program);
            if (is_executable_file(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

void close_inherited_descriptors() {
#ifdef ZELVANE_HAVE_CLOSE_RANGE
    if (close_range(3, ~0U, 0) == 0) return;
#endif
    const long max = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (max > 0 ? max : 1024); ++fd) close(static_cast<int>(fd));
}

// Runs in the forked child, so only async-signal-safe calls: the viewer gets its own session,
// the null device for its standard streams and no other descriptor of ours.
[[noreturn]] void exec_viewer(const char* program, char* const argv[]) {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
    }
    close_inherited_descriptors();
    execve(program, argv, environ);
    _exit(127);
}

// Asked quietly, before the editor could complain of an unknown TERM on the screen; asked of the
// terminal library that the editor uses.
bool terminal_is_described(const char* term) {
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

Terminal terminal() {
    static const Terminal decided = decide_terminal();
    return decided;
}

std::size_t read_input(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = read(0, buffer, capacity);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

bool write_output(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(1, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

void write_error(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t put = write(2, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

std::size_t line_width() {
    winsize size{};
    if (ioctl(1, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

// Cursor home, erase the screen, erase the scrollback.
const ScreenClearing screen_clearing{"\x1b[H\x1b[2J\x1b[3J", nullptr};

std::optional<std::string> find_opener() {
    for (const char* opener : openers) {
        std::string program = find_on_path(opener);
        if (!program.empty()) return program;
    }
    return std::nullopt;
}

// Starts the viewer through an intermediate child that exits at once, so that the viewer is
// adopted by init and never becomes a zombie of ours, however long it runs.
void start_detached(const std::string& program, const std::string& name) {
    std::vector<char> arg0(program.begin(), program.end()), arg1(name.begin(), name.end());
    arg0.push_back('\0');
    arg1.push_back('\0');
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) exec_viewer(argv[0], argv);
        _exit(0);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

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
