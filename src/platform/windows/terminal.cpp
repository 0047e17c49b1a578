// The Windows console: whether a person is at it, its width, clearing it with "cls", and pauses.
#include "platform/terminal.h"

#include <cstdlib>

#include "platform/windows/console.h"

namespace zelvane::platform {
namespace {

using namespace windows;

void run_cls() { std::system("cls"); }

// Without virtual-terminal processing the console moves to the next line as soon as the last
// column is written, so a full line and its own line break would leave an empty line.
std::size_t usable_columns(std::size_t window_columns) {
    DWORD mode = 0;
    const bool deferred_wrap =
        GetConsoleMode(output_handle(), &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    return deferred_wrap || window_columns == 0 ? window_columns : window_columns - 1;
}

}  // namespace

TerminalKind terminal_kind() {
    return input_is_console() && output_is_console() ? TerminalKind::capable : TerminalKind::none;
}

std::size_t line_width() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_handle(), &info)) return 0;
    // The window, not the buffer, which may be wider and scroll sideways.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return usable_columns(columns > 0 ? static_cast<std::size_t>(columns) : 0);
}

// The command interpreter's own command: it works on every console the program may meet.
const ScreenClearing screen_clearing{"", run_cls};

void sleep_seconds(int seconds) { Sleep(static_cast<DWORD>(seconds) * 1000); }

void discard_typed_ahead_input() {
    if (input_is_console()) FlushConsoleInputBuffer(input_handle());
}

}  // namespace zelvane::platform
