// Linux, macOS and other POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

Terminal decide_terminal() {
    if (!isatty(0) || !isatty(1)) return Terminal::none;
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::string_view(term) == "dumb") return Terminal::dumb;
    return Terminal::capable;
}

}  // namespace

std::vector<std::string> arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string documents_folder() {
    std::vector<char> path(256);
    while (!getcwd(path.data(), path.size())) {
        if (errno != ERANGE) return ".";
        path.resize(path.size() * 2);
    }
    return path.data();
}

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
    timespec left{seconds, 0};
    while (nanosleep(&left, &left) < 0 && errno == EINTR) {
    }
}

void discard_typed_ahead_input() {
    if (isatty(0)) tcflush(0, TCIFLUSH);
}

}  // namespace zelvane::platform
