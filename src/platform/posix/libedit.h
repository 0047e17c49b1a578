#pragma once
// libedit, loaded only once a person is found at a terminal: a start through a pipe then costs
// no library more than the program itself. The terminal library comes with it.

#include <histedit.h>

namespace zelvane::platform::libedit {

// The types written out rather than taken from the header's declarations, which an older
// header (macOS's) lacks for el_init_fd.
struct Functions {
    EditLine* (*el_init)(const char* program, FILE* in, FILE* out, FILE* err);
    // nullptr in a libedit older than this call, which lets the editor draw on a stream of the
    // program's own while it sets up the terminal through the descriptors.
    EditLine* (*el_init_fd)(const char* program, FILE* in, FILE* out, FILE* err, int in_fd, int out_fd,
                            int err_fd);
    void (*el_end)(EditLine* el);
    int (*el_wset)(EditLine* el, int op, ...);
    int (*el_wget)(EditLine* el, int op, ...);
    const wchar_t* (*el_wgets)(EditLine* el, int* count);
    const LineInfoW* (*el_wline)(EditLine* el);
    int (*el_winsertstr)(EditLine* el, const wchar_t* text);
    void (*el_resize)(EditLine* el);
    HistoryW* (*history_winit)();
    void (*history_wend)(HistoryW* history);
    int (*history_w)(HistoryW* history, HistEventW* event, int op, ...);
    // From the terminal library: 1 when the terminal's description was found.
    int (*tgetent)(char* entry, const char* name);
    // The string capability `id` of the terminal tgetent found, copied to `*area`; nullptr where
    // it has none, and itself nullptr where the library lacks it.
    char* (*tgetstr)(const char* id, char** area);
};

// The library's functions, or nullptr where it cannot be loaded. Loaded at the first call.
const Functions* functions();

}  // namespace zelvane::platform::libedit
