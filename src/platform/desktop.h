#pragma once
// Whether this session has a desktop that can show a document to the person at the terminal,
// and which program asks it to. Decided from facts gathered once, so that it can be reasoned
// about, and tested, apart from any real machine.

#include <optional>
#include <string>
#include <string_view>

namespace zelvane::desktop {

// What decides it. Each program is its path as found on PATH, or empty where there is none.
struct Facts {
    bool apple = false;    // macOS, where `open` shows names on the Mac's own screen
    bool wsl = false;      // Linux under Windows, whose desktop is Windows'
    bool display = false;  // DISPLAY or WAYLAND_DISPLAY set
    bool remote = false;   // reached over SSH
    std::string wslview;
    std::string explorer;  // explorer.exe, reached through WSL's interop
    std::string wslpath;
    std::string xdg_open;
    std::string open;
};

// A program that opens a name on the desktop. With `windows_path` set, a file name is first
// given to that program (wslpath) for the Windows form of its full path, which is what a
// Windows program understands; web addresses go as they are.
struct Opener {
    std::string program;
    std::string windows_path;
};

// The desktop's opener, or nothing where no desktop can show a document.
std::optional<Opener> choose_opener(const Facts& facts);

// Whether `name` is a web address rather than a file name.
bool is_web_address(std::string_view name);

}  // namespace zelvane::desktop
