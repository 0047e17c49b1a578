#pragma once
// The menu loop, and the session around it.

#include "console/console.h"

namespace zelvane {

// The menu loop: shows the topics, runs the chosen lesson, and starts over. It never returns;
// it ends only by SessionEnded, when the console can go no further.
[[noreturn]] void main(Console& console);

// Runs the menu until the console ends: at the end of input it leaves the terminal on a fresh
// line, after a fault it says what failed on standard error. Returns the program's exit status.
int run_session(Console& console);

}  // namespace zelvane
