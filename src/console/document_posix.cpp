// Showing a document on POSIX systems: the desktop's opener, through pipes and at a terminal,
// and the pager where no desktop can show it.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "console/desktop.h"
#include "console/platform.h"
#include "console/process_posix.h"

namespace zelvane::platform {
namespace {

#ifdef __APPLE__
constexpr const char* openers[] = {"open"};
#else
// wslview serves under WSL, where there is no xdg-open.
constexpr const char* openers[] = {"xdg-open", "wslview"};
#endif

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

}  // namespace

std::optional<std::string> find_opener() {
    for (const char* opener : openers) {
        std::string program = find_on_path(opener);
        if (!program.empty()) return program;
    }
    return std::nullopt;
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

}  // namespace zelvane::platform
