#pragma once
// Whether the system describes a terminal, and the few sequences of its description the program
// writes itself, found by the program in the compiled terminfo entries: knowing that the screen can
// be cleared and text wrapped, or how to leave a pager's screen, then needs no library.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane::platform::terminfo {

// The folders that entries are looked for in, in the order the terminal libraries look:
// TERMINFO, the home folder's .terminfo, each folder of TERMINFO_DIRS, then the system's own, and
// on the BSDs their ports' folder (ZELVANE_TERMINFO_PORTS_FOLDER, src/platform/posix/CMakeLists.txt).
// A value that is null or empty adds nothing.
std::vector<std::string> folders(const char* terminfo, const char* home, const char* terminfo_dirs);

enum class Lookup {
    found,
    missing,
    // None of the folders exists: the system keeps its entries elsewhere, as the BSDs keep them
    // in a database that only their terminal library reads.
    no_folder,
};

// Whether one of `folders` holds the compiled entry of the terminal `name`, filed under its first
// letter (x/xterm, as Linux has it) or that letter's code in hexadecimal (78/xterm, as macOS has
// it, whose file names may ignore case).
Lookup find_entry(const std::vector<std::string>& folders, std::string_view name);

// The same, in the folders this process's environment names.
Lookup find_entry(std::string_view name);

// Positions in the standard order of a description's strings.
inline constexpr std::size_t exit_ca_mode = 40;  // rmcup: leave the alternate screen
inline constexpr std::size_t keypad_local = 88;  // rmkx: leave keypad mode

// Whether `entry`, the first bytes of a compiled entry's file, describes a terminal as the
// terminal libraries take it: the legacy layout or the one with 32-bit numbers, with every part
// the header gives within the bytes and no more string offsets than such an entry may hold.
bool describes_a_terminal(std::string_view entry);

// The string at position `index` of a compiled entry. Empty where the terminal has none (absent
// or cancelled), and where the entry describes no terminal.
std::string string_capability(std::string_view entry, std::size_t index);

// The entry of the terminal `name` in the folders this process's environment names, read as the
// terminal libraries read it: no more than its largest size and one byte more. Nothing where
// there is no such entry, it cannot be read or it describes no terminal.
std::optional<std::string> entry_of(std::string_view name);

}  // namespace zelvane::platform::terminfo
