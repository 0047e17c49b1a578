// Linux, macOS and other POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
