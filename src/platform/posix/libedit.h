#pragma once
// libedit, loaded only once a person is found at a terminal: a start through a pipe then costs
// no library more than the program itself. The terminal library comes with it.

#include <histedit.h>

namespace zelvane::platform::libedit {

struct Functions {
    decltype(&::el_init) el_init;
    // nullptr in a libedit older than this call, which lets the editor draw on a stream of the
    // program's own while it sets up the terminal through the descriptors.
    decltype(&::el_init_fd) el_init_fd;
    decltype(&::el_end) el_end;
    decltype(&::el_wset) el_wset;
    decltype(&::el_wget) el_wget;
    decltype(&::el_wgets) el_wgets;
    decltype(&::el_wline) el_wline;
    decltype(&::el_winsertstr) el_winsertstr;
    decltype(&::el_resize) el_resize;
    decltype(&::history_winit) history_winit;
    decltype(&::history_wend) history_wend;
    decltype(&::history_w) history_w;
    // From the terminal library: 1 when the terminal's description was found.
    int (*tgetent)(char* entry, const char* name);
    // The string capability `id` of the terminal tgetent found, copied to `*area`; nullptr where
    // it has none, and itself nullptr where the library lacks it.
    char* (*tgetstr)(const char* id, char** area);
};

// The library's functions, or nullptr where it cannot be loaded. Loaded at the first call.
const Functions* functions();

}  // namespace zelvane::platform::libedit
