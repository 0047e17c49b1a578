#pragma once
// What the system knows of a terminal, asked in one order everywhere: its compiled terminfo entry,
// and only where the system keeps no terminfo folder, the line editor's terminal library, quietly,
// before the editor could complain of an unknown TERM on the screen.

#include <cstddef>
#include <string>

namespace zelvane::platform::terminal_description {

// Whether the system describes the terminal named `term`.
bool describes(const char* term);

// The string capability at `index` of the terminfo entry of `term` (`termcap_id` in the terminal
// library's names); empty where it has none.
std::string string_capability(const char* term, std::size_t index, const char* termcap_id);

}  // namespace zelvane::platform::terminal_description
