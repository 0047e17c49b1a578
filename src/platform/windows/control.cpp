/*
 * Ends the program on Ctrl-C or Ctrl-Break, leaving a flag that the reading thread can query
 * meanwhile.
 */
#include "platform/windows/control.h"

#include <atomic>

#include "platform/windows/console.h"

namespace zelvane::platform::windows {
namespace {

std::atomic<bool> recorded{false};

BOOL WINAPI on_console_control(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    // Set before the exit begins, so the aborted read can find it.
    recorded = true;
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void handle_ctrl_c() {
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(on_console_control, TRUE);
}

bool ctrl_c_recorded() noexcept { return recorded; }

}  // namespace zelvane::platform::windows
