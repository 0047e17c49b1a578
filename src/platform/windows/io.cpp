// Reading standard input and writing standard output and error on Windows: the console in UTF-16,
// with Tab made spaces as it is typed; files and pipes as UTF-8 bytes.
#include "platform/io.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/windows/console.h"
#include "platform/windows/console_read.h"
#include "platform/windows/control.h"
#include "text/unicode.h"
#include "text/utf16.h"
#include "text/utf8.h"

namespace zelvane::platform {
namespace {

using namespace windows;

constexpr DWORD console_batch = 4096;

// Where the console's read was woken by Tab, the tab becomes spaces up to the next tab stop, as at
// Python's prompt, shown and kept as typed; the read then goes on. The cursor
// ends after what was typed, since the console cannot be told to put it back.
DWORD indent_at_tab(wchar_t* units, DWORD got) {
    const std::wstring_view typed(units, got);
    const std::size_t tab = typed.find(L'\t');
    // A line ends with its line break; a read woken by Tab stops short of it.
    if (typed.ends_with(L'\n') || tab == std::wstring_view::npos) return got;
    const std::wstring after_tab(units + tab + 1, units + got);
    const int column = static_cast<int>(utf16::columns(utf16_view(std::wstring_view(units, tab))));
    const std::wstring spaces(static_cast<std::size_t>(unicode::spaces_to_tab_stop(column)), L' ');
    const std::wstring shown = spaces + after_tab;
    if (tab + shown.size() >= console_batch) return got;  // no room: the tab stays
    std::copy(shown.begin(), shown.end(), units + tab);
    DWORD put = 0;
    WriteConsoleW(output_handle(), shown.data(), static_cast<DWORD>(shown.size()), &put, nullptr);
    return static_cast<DWORD>(tab + shown.size());
}

[[noreturn]] void await_the_end() {
    while (true) Sleep(INFINITE);
}

// One batch typed at the console: a line, or what fits of it. Empty at end of input.
std::u16string read_console_batch() {
    wchar_t units[console_batch];
    DWORD kept = 0;
    while (true) {
        CONSOLE_READCONSOLE_CONTROL control{sizeof control, kept, 1U << '\t', 0};
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);
        const bool succeeded = ReadConsoleW(input_handle(), units, console_batch, &got, &control) != 0;
        const bool aborted = GetLastError() == ERROR_OPERATION_ABORTED;
        switch (console_read::what_next({succeeded, succeeded ? got : 0, aborted}, ctrl_c_recorded())) {
            case console_read::Next::take_units: break;
            case console_read::Next::read_again: continue;
            case console_read::Next::await_the_end: await_the_end();
            case console_read::Next::end_input: return {};
        }
        const DWORD indented = indent_at_tab(units, got);
        if (indented == got) return utf16_of(std::wstring_view(units, got));
        kept = indented;
    }
}

std::size_t read_redirected(char* buffer, std::size_t capacity) {
    DWORD got = 0;
    const DWORD want = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity);
    if (ReadFile(input_handle(), buffer, want, &got, nullptr)) return got;
    const DWORD error = GetLastError();
    // A pipe whose writer has closed it has come to its end, as a file does.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    throw SessionEnded{EndReason::input_failed, static_cast<int>(error)};
}

// A write that succeeded and took nothing leaves no error of its own; the next would do the same.
constexpr DWORD took_nothing = ERROR_WRITE_FAULT;

// Writes all of `bytes` to the console; 0, or the error of the write that failed.
DWORD write_console(std::string_view bytes) {
    const std::wstring units = wide(bytes);
    std::wstring_view left = units;
    while (!left.empty()) {
        const std::size_t chunk = utf16::chunk_length(utf16_view(left), 8192);
        DWORD put = 0;
        if (!WriteConsoleW(output_handle(), left.data(), static_cast<DWORD>(chunk), &put, nullptr))
            return GetLastError();
        if (put == 0) return took_nothing;
        left.remove_prefix(put);
    }
    return 0;
}

// Writes all of `bytes` to a file or pipe; 0, or the error of the write that failed.
DWORD write_file(HANDLE handle, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &put, nullptr)) return GetLastError();
        if (put == 0) return took_nothing;
        bytes.remove_prefix(put);
    }
    return 0;
}

// Converts into a buffer of its own, a piece at a time, so that nothing is allocated.
void write_error_to_console(HANDLE handle, std::string_view text) noexcept {
    wchar_t units[512];
    while (!text.empty()) {
        std::string_view piece = text.substr(0, 256);
        if (piece.size() < text.size()) piece = piece.substr(0, utf8::complete_prefix(piece));
        if (piece.empty()) piece = text.substr(0, 1);
        const int count =
            MultiByteToWideChar(CP_UTF8, 0, piece.data(), static_cast<int>(piece.size()), units, 512);
        DWORD put = 0;
        if (count <= 0 || !WriteConsoleW(handle, units, static_cast<DWORD>(count), &put, nullptr)) return;
        text.remove_prefix(piece.size());
    }
}

}  // namespace

std::size_t read_input(char* buffer, std::size_t capacity) {
    if (!input_is_console()) return read_redirected(buffer, capacity);
    static utf16::BatchReader console_input(read_console_batch);
    return console_input.read(buffer, capacity);
}

void write_output(std::string_view bytes) {
    const DWORD error = output_is_console() ? write_console(bytes) : write_file(output_handle(), bytes);
    if (error != 0) throw SessionEnded{EndReason::output_failed, static_cast<int>(error)};
}

void write_error(std::string_view text) noexcept {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (is_console(handle)) return write_error_to_console(handle, text);
    (void)write_file(handle, text);
}

// In the language of the user's Windows, which the ANSI code page may not hold: UTF-16, then UTF-8.
const char* error_text(int error) noexcept {
    wchar_t units[256];
    static char text[3 * std::size(units) + 1];
    const DWORD size =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), 0, units, static_cast<DWORD>(std::size(units)), nullptr);
    if (size == 0) return "error";
    utf16::system_message(utf16_view(std::wstring_view(units, size)), text);
    return text;
}

}  // namespace zelvane::platform
