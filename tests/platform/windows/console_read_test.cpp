#include "platform/windows/console_read.h"

#include <gtest/gtest.h>

namespace zelvane {
namespace {

using console_read::Next;

TEST(ConsoleRead, CtrlCIsNeverTheEndOfInput) {
    struct Case {
        console_read::Outcome outcome;
        bool ctrl_c_recorded;
        Next next;
    };
    const Case cases[] = {
        {{true, 5, false}, false, Next::take_units},
        // What was read before the key is handed over; the handler ends the program anyway.
        {{true, 5, false}, true, Next::take_units},
        // Windows gives an aborted read as a success with nothing read, or as a failure.
        {{true, 0, true}, true, Next::await_the_end},
        {{false, 0, true}, true, Next::await_the_end},
        // The handler has not run yet, or no Ctrl-C was meant: the next read waits for it.
        {{true, 0, true}, false, Next::read_again},
        {{false, 0, true}, false, Next::read_again},
        {{false, 0, false}, false, Next::end_input},
        {{true, 0, false}, false, Next::end_input},
        {{false, 0, false}, true, Next::await_the_end},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console_read::what_next(c.outcome, c.ctrl_c_recorded), c.next)
            << c.outcome.succeeded << ' ' << c.outcome.units << ' ' << c.outcome.aborted << ' '
            << c.ctrl_c_recorded;
    }
}

}  // namespace
}  // namespace zelvane
