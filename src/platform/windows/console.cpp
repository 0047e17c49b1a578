/*
 * Classifies the standard handles once, on first use, and keeps the answers, while the conversions
 * move text between UTF-8, char16_t and wchar_t.
 */
#include "platform/windows/console.h"

#include "text/utf16.h"

namespace zelvane::platform::windows {

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    // The mode itself is not used: the call fails for a pipe, a file or an invalid handle, so
    // success alone marks a console.
    return GetConsoleMode(handle, &mode) != 0;
}

HANDLE input_handle() {
    static const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    return handle;
}

HANDLE output_handle() {
    static const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    return handle;
}

bool input_is_console() {
    static const bool console = is_console(input_handle());
    return console;
}

bool output_is_console() {
    static const bool console = is_console(output_handle());
    return console;
}

// wchar_t holds UTF-16 code units here, as char16_t does: the two convert unit by unit.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::u16string utf16_of(std::wstring_view units) { return {units.begin(), units.end()}; }
// Copies nothing, unlike utf16_of: the view is valid only while the characters behind `units` live
// unchanged.
std::u16string_view utf16_view(std::wstring_view units) {
    return {reinterpret_cast<const char16_t*>(units.data()), units.size()};
}
std::wstring wide_of(std::u16string_view units) { return {units.begin(), units.end()}; }

std::wstring wide(std::string_view text) { return wide_of(utf16::from_utf8(text)); }

}  // namespace zelvane::platform::windows
