// Linux, macOS and other POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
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

// The arguments as exec takes them; they live as long as `args`.
std::vector<char*> exec_arguments(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// The wait status of `child` once it has ended; -1 where it cannot be waited for.
int wait_for(pid_t child) {
    int status = -1;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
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

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool exists(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0;
}

desktop::Facts desktop_facts() {
    desktop::Facts facts;
#ifdef __APPLE__
    facts.apple = true;
#endif
    facts.wsl = is_set("WSL_DISTRO_NAME") || exists("/proc/sys/fs/binfmt_misc/WSLInterop") ||
                exists("/proc/sys/fs/binfmt_misc/WSLInterop-late");
    facts.display = is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
    facts.remote = is_set("SSH_CONNECTION") || is_set("SSH_TTY");
    facts.wslview = find_on_path("wslview");
    facts.explorer = find_on_path("explorer.exe");
    facts.wslpath = find_on_path("wslpath");
    facts.xdg_open = find_on_path("xdg-open");
    facts.open = find_on_path("open");
    return facts;
}

// What the program that `args` start with writes on standard output, once it has ended well;
// nothing otherwise. It reads nothing and its complaints go nowhere: the desktop's silence stays.
std::optional<std::string> output_of(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    fcntl(out[0], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    const std::vector<char*> argv = exec_arguments(args);
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    if (failed) return std::nullopt;
    const int status = wait_for(child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// The Windows form of the full path of `name`, as `wslpath -w` gives it; empty where it gives none.
std::string windows_form(const std::string& wslpath, const std::string& name) {
    std::string windows_name = output_of({wslpath, "-w", full_path(name)}).value_or("");
    while (!windows_name.empty() && (windows_name.back() == '\n' || windows_name.back() == '\r'))
        windows_name.pop_back();
    return windows_name;
}

// Started by the program itself, less says in its prompt how to go back, which a beginner
// cannot know yet. %f is the file's name; the prompt's other special characters are left out.
constexpr const char* less_prompt = "-Ps%f - press q to go back to the lesson";

std::vector<std::string> pager_command(const std::string& name) {
    // Read by the shell, as git and man read it, so that it may hold options.
    if (is_set("PAGER")) return {"/bin/sh", "-c", "$PAGER \"$1\"", "pager", name};
    if (std::string less = find_on_path("less"); !less.empty()) return {less, less_prompt, name};
    if (std::string more = find_on_path("more"); !more.empty()) return {more, name};
    return {};
}

// Starts `args` as a program started from the shell runs: in our process group, on our
// streams, with every signal's default handling (an ignored one would be inherited) and none
// blocked.
std::optional<pid_t> spawn_at_terminal(std::vector<std::string> args) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const std::vector<char*> argv = exec_arguments(args);
    const int failed = posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed) return std::nullopt;
    return child;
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

// The working folder's full path; nothing where it cannot be told (removed, or not readable).
std::optional<std::string> working_folder() {
    std::string folder(256, '\0');
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) return std::nullopt;
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder;
}

// Whether a read or write that failed with errno may be made again: after a signal at once, and
// on a descriptor left non-blocking by another program once it is ready. Keeps errno otherwise.
bool may_go_on(int fd, short ready_for) noexcept {
    if (errno == EINTR) return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd waiting{fd, ready_for, 0};
    while (poll(&waiting, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Writes all of `bytes` to `fd`; 0, or the error number of the write that failed.
int write_all(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (may_go_on(fd, POLLOUT)) continue;
            return errno;
        }
        // A write of nothing, for a request of more, would otherwise be retried for ever.
        if (put == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

}  // namespace

std::vector<std::string> arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string documents_folder() { return working_folder().value_or("."); }

const HelpFacts help_facts{"Ctrl-D", "More in the manual page: man zelvane", ""};

// A terminal's interrupt key ends the program by its signal's default, as wanted.
void prepare_console() {}

Terminal terminal() {
    static const Terminal decided = decide_terminal();
    return decided;
}

std::size_t read_input(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = read(0, buffer, capacity);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (!may_go_on(0, POLLIN)) throw SessionEnded{EndReason::input_failed, errno};
    }
}

void write_output(std::string_view bytes) {
    const int error = write_all(1, bytes);
    if (error != 0) throw SessionEnded{EndReason::output_failed, error};
}

void write_error(std::string_view text) noexcept { (void)write_all(2, text); }

const char* error_text(int error) noexcept { return std::strerror(error); }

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
    std::vector<std::string> args{program, name};
    const std::vector<char*> argv = exec_arguments(args);
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) exec_viewer(argv[0], argv.data());
        _exit(0);
    }
    wait_for(child);
}

std::string full_path(const std::string& name) {
    if (name.starts_with('/')) return name;
    const std::optional<std::string> folder = working_folder();
    if (!folder) return name;
    return *folder + (folder->ends_with('/') ? "" : "/") + name;
}

bool is_regular_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const std::optional<desktop::Opener>& desktop_opener() {
    static const std::optional<desktop::Opener> opener = desktop::choose_opener(desktop_facts());
    return opener;
}

void open_on_desktop(const desktop::Opener& opener, const std::string& name) {
    if (opener.windows_path.empty() || desktop::is_web_address(name))
        return start_detached(opener.program, name);
    const std::string windows_name = windows_form(opener.windows_path, name);
    if (!windows_name.empty()) start_detached(opener.program, windows_name);
}

bool show_in_pager(const std::string& name) {
    const std::vector<std::string> command = pager_command(name);
    if (command.empty()) return false;
    termios modes{};
    const bool have_modes = tcgetattr(0, &modes) == 0;
    // As `system` does: Ctrl-C and Ctrl-\ reach the pager, which shares our process group, and
    // may end it; they must not end the lesson as well.
    struct sigaction ignore {};
    struct sigaction saved_interrupt {};
    struct sigaction saved_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_interrupt);
    sigaction(SIGQUIT, &ignore, &saved_quit);
    const std::optional<pid_t> pager = spawn_at_terminal(command);
    if (pager) wait_for(*pager);
    sigaction(SIGINT, &saved_interrupt, nullptr);
    sigaction(SIGQUIT, &saved_quit, nullptr);
    // The modes the line editor had, whatever the pager left; keys it left unread were meant for it.
    if (have_modes) tcsetattr(0, TCSAFLUSH, &modes);
    return pager.has_value();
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
