#pragma once
// How a session ends, and what the program then says and returns. The menu loop has no exit of
// its own: the end travels as an exception, which keeps every lesson straight-line code.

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

// Says on standard error why the session ended, unless the input simply ended; allocates
// nothing, so that it serves when memory has run out.
void report_end(const SessionEnded& end) noexcept;

// The program's exit status for that end: 0 when the input ended, 1 for every fault.
[[nodiscard]] int exit_status(const SessionEnded& end) noexcept;

}  // namespace zelvane
