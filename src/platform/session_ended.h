#pragma once
// How a session comes to its end, as an exception that the platform's primitives throw and the
// console passes on: the menu loop has no exit of its own, which keeps every lesson straight-line
// code. Includes nothing of the program's own, so that every layer may throw it.

namespace zelvane {

enum class EndReason {
    input_ended,    // the one ordinary end: the learner closed the input
    input_failed,   // reading failed for another reason than the end of input
    output_failed,  // output can no longer be written
    out_of_memory,
};

// Thrown when the console can go no further. `error` is the system's error number behind a
// failed read or write (errno, or GetLastError on Windows); 0 where there is none.
struct SessionEnded {
    EndReason reason = EndReason::input_ended;
    int error = 0;
};

}  // namespace zelvane
