#pragma once
// Standard input, output and error as bytes of UTF-8, whatever the system's streams speak.

#include <cstddef>
#include <string_view>

#include "platform/session_ended.h"

namespace zelvane::platform {

// Waits for standard input and reads up to `capacity` bytes of UTF-8; 0 once input has ended.
// The one place where reading is retried: a read interrupted by a signal is made again, and one
// that would block on a descriptor left non-blocking waits until input comes. Any other failure
// throws SessionEnded with EndReason::input_failed and the system's error number; a caller that
// cannot let an exception through (a C library's callback) catches it and throws it again once
// the library has returned.
std::size_t read_input(char* buffer, std::size_t capacity);

// Writes all of `bytes` (UTF-8) to standard output, waiting where the descriptor would block.
// Throws SessionEnded with EndReason::output_failed and the system's error number once output
// can no longer be written.
void write_output(std::string_view bytes);

// Writes `text` to standard error as one message of the program's own, allocating nothing, so
// that it serves when memory has run out. Whether it could be written is not reported.
void write_error(std::string_view text) noexcept;

// The system's description of an error number of read_input or write_output, without allocating.
const char* error_text(int error) noexcept;

// The C library's description of errno's `error`, where that is the system's own.
const char* c_library_error_text(int error) noexcept;

}  // namespace zelvane::platform
