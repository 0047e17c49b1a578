#pragma once
// The terminal or console the program talks to: who is at it, its width, clearing it, and pauses
// during which nothing typed is shown or kept.

#include <cstddef>
#include <string_view>

namespace zelvane::platform {

// Who is at the other end of standard input and output, decided once at start and asked by
// every service that may do more for a person than for a pipe. `none`: either stream is a pipe
// or a file, where every transcript stays byte for byte. `dumb`: a person at a terminal that
// can be neither cleared nor edited on (TERM unset, "dumb", or one the system has no description
// of). `capable`: a terminal the line editor, the wrapping writer and a pager can drive.
enum class TerminalKind { none, dumb, capable };
TerminalKind terminal_kind();

// The columns a line of output may fill at the terminal without its own line break then adding
// an empty line, taken anew at each call since the window may be resized; 0 when unknown.
std::size_t line_width();

// How this system clears the console and puts the cursor at its top left: by `sequence`, written
// with the output, where the terminal understands one; otherwise by `run_command`, which runs the
// command interpreter's "cls" and waits for it, writing to the console itself.
struct ScreenClearing {
    std::string_view sequence;
    void (*run_command)();
};
extern const ScreenClearing screen_clearing;

// Cursor home, erase the screen, erase the scrollback: what a terminal that understands ANSI
// sequences is cleared by.
inline constexpr ScreenClearing ansi_screen_clearing{"\x1b[H\x1b[2J\x1b[3J", nullptr};

// Keys typed at a terminal meanwhile are not shown, and the terminal is left as it was found
// however the program ends during the sleep.
void sleep_seconds(int seconds);

// Drops what was typed at a terminal or console and not read yet. Input from a pipe or a file is
// left alone: there it is answers given ahead on purpose.
void discard_typed_ahead_input();

}  // namespace zelvane::platform
