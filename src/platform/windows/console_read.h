#pragma once
// What to make of a read at a console that may have been cut short by Ctrl-C. The Windows
// console aborts a pending read when Ctrl-C is pressed, and the read gives nothing while the
// control handler, on a thread of its own, is about to end the program.

#include <cstddef>

namespace zelvane::console_read {

// What one read gave back: whether it succeeded, how many units it read, and whether the console
// said it was aborted.
struct Outcome {
    bool succeeded;
    std::size_t units;
    bool aborted;
};

enum class Next {
    take_units,     // hand over what was read
    read_again,     // aborted with no Ctrl-C recorded: nothing was meant by it
    await_the_end,  // nothing read after a Ctrl-C: the control handler is ending the program
    end_input,      // the console has no more to give
};

[[nodiscard]] Next what_next(Outcome outcome, bool ctrl_c_recorded);

}  // namespace zelvane::console_read
