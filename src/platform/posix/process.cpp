// Finding, starting and waiting for other programs on POSIX systems.
#include "platform/posix/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// The kernel's call numbers, for close_range where the C library lacks it; not every system's
// headers have them (those for macOS that the cross-build uses do not).
#if __has_include(<sys/syscall.h>)
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/files.h"

extern char** environ;

namespace zelvane::platform {
namespace {

bool is_executable_file(const std::string& path) {
    return file_kind(path) == FileKind::regular && access(path.c_str(), X_OK) == 0;
}

// Whether one call closes every descriptor from 3 on: the C library's close_range, else the
// kernel's own, else FreeBSD's closefrom. A kernel may lack the call that the C library has: it
// is asked once, of a range where nothing is open, before any fork.
bool closes_in_one_call() {
#if defined(ZELVANE_HAVE_CLOSE_RANGE)
    static const bool closes = close_range(~0U, ~0U, 0) == 0;
#elif defined(SYS_close_range)
    static const bool closes = syscall(SYS_close_range, ~0U, ~0U, 0U) == 0;
#elif defined(ZELVANE_HAVE_CLOSEFROM)
    constexpr bool closes = true;
#else
    constexpr bool closes = false;
#endif
    return closes;
}

// In the forked child: every descriptor from 3 on closed in one call where the system has one,
// else the ones listed before the fork. Closing each number up to the limit would take minutes
// where the limit is 2^30.
void close_inherited_descriptors(const std::vector<int>& listed) {
    if (!closes_in_one_call()) return close_descriptors(listed);
#if defined(ZELVANE_HAVE_CLOSE_RANGE)
    close_range(3, ~0U, 0);
#elif defined(SYS_close_range)
    syscall(SYS_close_range, 3U, ~0U, 0U);
#elif defined(ZELVANE_HAVE_CLOSEFROM)
    closefrom(3);
#endif
}

// Runs in the forked child, so only async-signal-safe calls: the viewer gets its own session,
// the null device for its standard streams and no other descriptor of ours.
[[noreturn]] void exec_viewer(const char* program, char* const argv[], const std::vector<int>& listed) {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
    }
    close_inherited_descriptors(listed);
    execve(program, argv, environ);
    _exit(127);
}

}  // namespace

std::vector<int> open_descriptors() {
    std::vector<int> listed;
    for (const char* folder : {"/proc/self/fd", "/dev/fd"}) {
        DIR* listing = opendir(folder);
        if (!listing) continue;
        const int own = dirfd(listing);
        while (const dirent* entry = readdir(listing)) {
            int fd = -1;
            const std::string_view name = entry->d_name;
            const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
            if (error == std::errc() && end == name.data() + name.size() && fd > 2 && fd != own)
                listed.push_back(fd);
        }
        closedir(listing);
        return listed;
    }
    // Nothing lists them: each number up to the limit, as a last resort.
    const long max = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (max > 0 ? max : 1024); ++fd) listed.push_back(static_cast<int>(fd));
    return listed;
}

void close_descriptors(const std::vector<int>& listed) noexcept {
    for (const int fd : listed) close(fd);
}

std::vector<char*> exec_arguments(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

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

bool open_pipe(int ends[2]) noexcept {
#ifdef ZELVANE_HAVE_PIPE2
    return pipe2(ends, O_CLOEXEC) == 0;
#else
    // Another thread's fork in between could inherit the ends: this program starts none.
    if (pipe(ends) != 0) return false;
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

long long milliseconds_now() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int wait_for(pid_t child) {
    int status = -1;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

std::optional<std::string> run_for_output(std::vector<std::string> args) {
    int out[2];
    if (!open_pipe(out)) return std::nullopt;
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

// Starts the viewer through an intermediate child that exits at once, so that the viewer is
// adopted by init and never becomes a zombie of ours, however long it runs.
void start_detached(const std::string& program, const std::string& name) {
    std::vector<std::string> args{program, name};
    const std::vector<char*> argv = exec_arguments(args);
    const std::vector<int> listed = closes_in_one_call() ? std::vector<int>{} : open_descriptors();
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) exec_viewer(argv[0], argv.data(), listed);
        _exit(0);
    }
    wait_for(child);
}

}  // namespace zelvane::platform
