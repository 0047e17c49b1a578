#pragma once
// What differs between operating systems. Each system has its own implementation file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zelvane::platform {

// Waits for standard input and reads up to `capacity` bytes of UTF-8; 0 once input has ended.
std::size_t read_input(char* buffer, std::size_t capacity);

// Writes all of `bytes` (UTF-8) to standard output; false once output can no longer be written.
bool write_output(std::string_view bytes);

// Clears the console and puts the cursor at its top left. `pending` is output not written yet:
// the clearing either goes at its end or happens once it has been written out.
bool clear_screen(std::string& pending);

// Hands a file name or web address to the desktop's opener and returns at once. `before_start`
// runs first, once it is known that an opener will be started.
void open_document(const std::string& name, const std::function<void()>& before_start);

void sleep_seconds(int seconds);

// Drops what was typed at a terminal or console and not read yet. Input from a pipe or a file is
// left alone: there it is answers given ahead on purpose.
void discard_typed_ahead_input();

}  // namespace zelvane::platform
