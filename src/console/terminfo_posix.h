#pragma once
// Whether the system describes a terminal, found by the program itself in the compiled terminfo
// entries: knowing that the screen can be cleared and text wrapped then needs no library.

#include <string>
#include <string_view>
#include <vector>

namespace zelvane::platform::terminfo {

// The folders that entries are looked for in, in the order the terminal libraries look:
// TERMINFO, the home folder's .terminfo, each folder of TERMINFO_DIRS, then the system's own.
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

}  // namespace zelvane::platform::terminfo
