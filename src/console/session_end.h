#pragma once
// What the program says and returns once its session has ended.

#include <string_view>

#include "platform/session_ended.h"

namespace zelvane {

// Says on standard error why the session ended, unless the input simply ended; allocates
// nothing, so that it serves when memory has run out.
void report_end(const SessionEnded& end) noexcept;

// The program's exit status for that end: 0 when the input ended, 1 for every fault.
[[nodiscard]] int exit_status(const SessionEnded& end) noexcept;

// Writes an answer that needs no session (the usage, the version) to standard output and
// standard error; its `status`, or the status of the fault that kept it from being written.
[[nodiscard]] int answer_on_standard_streams(int status, std::string_view output, std::string_view error);

}  // namespace zelvane
