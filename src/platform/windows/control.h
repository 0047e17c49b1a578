#pragma once
// Ctrl-C and Ctrl-Break at the Windows console: they end the program as Windows' own handler
// does, and the console read that the key cut short is told so.

namespace zelvane::platform::windows {

// Installs the handler, undoing a parent's "ignore Ctrl-C", which is inherited.
void handle_ctrl_c();

// Whether Ctrl-C has been pressed: the handler, on a thread of its own, is ending the program.
bool ctrl_c_recorded() noexcept;

}  // namespace zelvane::platform::windows
