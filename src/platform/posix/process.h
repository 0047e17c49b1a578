#pragma once
// Finding and starting other programs on POSIX systems: the PATH search, spawning, waiting, and the
// detached start of a viewer. Shared by the files that open documents and drive the terminal.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane::platform {

// The full path of an executable found on PATH, or empty. Only absolute folders are searched:
// an empty or relative entry would mean the working directory, which holds the lesson folder's
// files and is no place to take a program from.
std::string find_on_path(std::string_view program);

// The arguments as exec takes them; they live as long as `args`.
std::vector<char*> exec_arguments(std::vector<std::string>& args);

// The descriptors from 3 on that this process has open, for a child forked next to close: listed
// before the fork, since reading a folder is not safe in a forked child. Where no folder lists
// them, every number up to the limit.
std::vector<int> open_descriptors();

// Closes each of `listed`; async-signal-safe, for a forked child.
void close_descriptors(const std::vector<int>& listed) noexcept;

// Opens a pipe whose ends are closed on exec, in one step where the system can; false on failure.
bool open_pipe(int ends[2]) noexcept;

// A steady clock's time, in milliseconds, for deadlines.
long long milliseconds_now() noexcept;

// The wait status of `child` once it has ended; -1 where it cannot be waited for.
int wait_for(pid_t child);

// What the program that `args` start with writes on standard output, once it has ended well;
// nothing otherwise. It reads nothing and its complaints go nowhere: the desktop's silence stays.
std::optional<std::string> run_for_output(std::vector<std::string> args);

// Starts `program` on `name` and returns at once: the viewer is not waited for, and whether it
// could open the name is not reported.
void start_detached(const std::string& program, const std::string& name);

// Whether the environment variable is set and not empty.
bool is_set(const char* variable);

}  // namespace zelvane::platform
