// Windows. The console speaks UTF-16, so text is converted at its edge; redirected streams
// carry UTF-8 bytes as they are.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "console/platform.h"
#include "console/utf16.h"

namespace zelvane::platform {
namespace {

bool is_console(HANDLE handle) {
    DWORD mode = 0;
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

// Whether a standard stream is a console does not change while the program runs.
bool input_is_console() {
    static const bool console = is_console(input_handle());
    return console;
}

bool output_is_console() {
    static const bool console = is_console(output_handle());
    return console;
}

// Text typed at the console, converted but not yet handed out.
std::string console_pending;
utf16::Decoder console_decoder;

// Reads one batch from the console. False at end of input: Ctrl-Z typed at the start of a line.
bool read_console() {
    wchar_t units[4096];
    DWORD got = 0;
    if (!ReadConsoleW(input_handle(), units, 4096, &got, nullptr) || got == 0) return false;
    if (units[0] == 0x1A) return false;
    console_pending +=
        console_decoder.feed(std::u16string_view(reinterpret_cast<const char16_t*>(units), got));
    return true;
}

std::size_t read_redirected(char* buffer, std::size_t capacity) {
    DWORD got = 0;
    const DWORD want = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity);
    if (!ReadFile(input_handle(), buffer, want, &got, nullptr)) return 0;
    return got;
}

bool write_console(std::string_view bytes) {
    const std::u16string units = utf16::from_utf8(bytes);
    const wchar_t* next = reinterpret_cast<const wchar_t*>(units.data());
    std::size_t left = units.size();
    while (left > 0) {
        const DWORD chunk = left > 8192 ? 8192 : static_cast<DWORD>(left);
        DWORD put = 0;
        if (!WriteConsoleW(output_handle(), next, chunk, &put, nullptr) || put == 0) return false;
        next += put;
        left -= put;
    }
    return true;
}

bool write_redirected(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        DWORD put = 0;
        if (!WriteFile(output_handle(), bytes.data(), chunk, &put, nullptr) || put == 0) return false;
        bytes.remove_prefix(put);
    }
    return true;
}

std::wstring wide(const std::string& text) {
    const std::u16string units = utf16::from_utf8(text);
    return std::wstring(units.begin(), units.end());
}

}  // namespace

std::size_t read_input(char* buffer, std::size_t capacity) {
    if (!input_is_console()) return read_redirected(buffer, capacity);
    if (console_pending.empty() && !read_console()) return 0;
    const std::size_t n = console_pending.size() < capacity ? console_pending.size() : capacity;
    console_pending.copy(buffer, n);
    console_pending.erase(0, n);
    return n;
}

bool write_output(std::string_view bytes) {
    return output_is_console() ? write_console(bytes) : write_redirected(bytes);
}

bool clear_screen(std::string& pending) {
    const bool written = write_output(pending);
    pending.clear();
    std::system("cls");
    return written;
}

void open_document(const std::string& name, const std::function<void()>& before_start) {
    before_start();
    // Some shell extensions that handle "open" need COM on the calling thread.
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    (void)com;
    ShellExecuteW(nullptr, L"open", wide(name).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void sleep_seconds(int seconds) { Sleep(static_cast<DWORD>(seconds) * 1000); }

void discard_typed_ahead_input() {
    if (input_is_console()) FlushConsoleInputBuffer(input_handle());
}

}  // namespace zelvane::platform
