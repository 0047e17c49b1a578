#include "platform/windows/console_read.h"

namespace zelvane::console_read {

Next what_next(Outcome outcome, bool ctrl_c_recorded) {
    if (outcome.succeeded && outcome.units > 0) return Next::take_units;
    // Once Ctrl-C is recorded, the end it brings is the only one.
    if (ctrl_c_recorded) return Next::await_the_end;
    if (outcome.aborted) return Next::read_again;
    return Next::end_input;
}

}  // namespace zelvane::console_read
