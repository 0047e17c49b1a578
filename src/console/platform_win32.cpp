// Windows. The console speaks UTF-16, so text is converted at its edge; redirected streams
// carry UTF-8 bytes as they are.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_read.h"
#include "console/document_showing.h"
#include "console/platform.h"
#include "console/unicode_table.h"
#include "console/utf16.h"
#include "console/utf8.h"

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

// wchar_t holds UTF-16 code units here, as char16_t does: the two convert unit by unit.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::u16string utf16_of(std::wstring_view units) { return {units.begin(), units.end()}; }
std::u16string_view utf16_view(std::wstring_view units) {
    return {reinterpret_cast<const char16_t*>(units.data()), units.size()};
}
std::wstring wide_of(std::u16string_view units) { return {units.begin(), units.end()}; }

std::wstring wide(std::string_view text) { return wide_of(utf16::from_utf8(text)); }

constexpr DWORD console_batch = 4096;

// Where the console's read was woken by Tab, the tab becomes spaces up to the next tab stop, as at
// Python's prompt, shown and kept as typed; the read then goes on. The cursor
// ends after what was typed, since the console cannot be told to put it back.
DWORD indent_at_tab(wchar_t* units, DWORD got) {
    const std::wstring_view typed(units, got);
    const std::size_t tab = typed.find(L'\t');
    // A line ends with its line break; a read woken by Tab stops short of it.
    if (typed.ends_with(L'\n') || tab == std::wstring_view::npos) return got;
    const std::wstring after(units + tab + 1, units + got);
    const int column = static_cast<int>(utf16::columns(utf16_view(std::wstring_view(units, tab))));
    const std::wstring spaces(static_cast<std::size_t>(unicode::spaces_to_tab_stop(column)), L' ');
    const std::wstring shown = spaces + after;
    if (tab + shown.size() >= console_batch) return got;  // no room: the tab stays
    std::copy(shown.begin(), shown.end(), units + tab);
    DWORD put = 0;
    WriteConsoleW(output_handle(), shown.data(), static_cast<DWORD>(shown.size()), &put, nullptr);
    return static_cast<DWORD>(tab + shown.size());
}

std::atomic<bool> ctrl_c_recorded{false};

// Ends the program on Ctrl-C (or Ctrl-Break) as Windows' own handler does, having first recorded
// it for the console read that the key cut short.
BOOL WINAPI on_console_control(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    ctrl_c_recorded = true;
    ExitProcess(STATUS_CONTROL_C_EXIT);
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
        switch (console_read::after({succeeded, succeeded ? got : 0, aborted}, ctrl_c_recorded)) {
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

void run_cls() { std::system("cls"); }

// Without virtual-terminal processing the console moves to the next line as soon as the last
// column is written, so a full line and its own line break would leave an empty line.
std::size_t usable_columns(std::size_t window_columns) {
    DWORD mode = 0;
    const bool deferred_wrap =
        GetConsoleMode(output_handle(), &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    return deferred_wrap || window_columns == 0 ? window_columns : window_columns - 1;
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

std::vector<std::string> arguments(int, char**) {
    int count = 0;
    wchar_t** const wide_arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide_arguments) return {};
    std::vector<std::string> converted;
    for (int i = 1; i < count; ++i) converted.push_back(utf16::Decoder().feed(utf16_of(wide_arguments[i])));
    LocalFree(wide_arguments);
    return converted;
}

DocumentsFolder documents_folder(std::span<const std::string_view>) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    path.erase(std::min(path.size(), path.find_last_of(L'\\')));
    return {utf16::Decoder().feed(utf16_of(path)), false, true};
}

const HelpFacts help_facts{"Ctrl-Z then Enter", "More in README.txt, beside zelvane.exe.", "/?"};

void prepare_console() {
    // A parent's "ignore Ctrl-C" is inherited: undone, so that the key reaches the handler.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(on_console_control, TRUE);
    if (input_is_console() || output_is_console()) SetConsoleTitleW(L"Zelvane");
}

Terminal terminal() { return input_is_console() && output_is_console() ? Terminal::capable : Terminal::none; }

std::size_t read_input(char* buffer, std::size_t capacity) {
    if (!input_is_console()) return read_redirected(buffer, capacity);
    static utf16::BatchReader console_input(read_console_batch);
    return console_input.read(buffer, capacity);
}

void write_output(std::string_view bytes) {
    const DWORD error = output_is_console() ? write_console(bytes) : write_file(output_handle(), bytes);
    if (error != 0) throw SessionEnded{EndReason::output_failed, static_cast<int>(error)};
}

std::size_t line_width() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_handle(), &info)) return 0;
    // The window, not the buffer, which may be wider and scroll sideways.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return usable_columns(columns > 0 ? static_cast<std::size_t>(columns) : 0);
}

// The console's own editing serves: arrows, history and F7 come with its cooked reading.
std::unique_ptr<LineEditor> open_line_editor() { return nullptr; }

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

// The command interpreter's own command: it works on every console the program may meet.
const ScreenClearing screen_clearing{"", run_cls};

// The shell opens every name itself, through pipes and at the console alike: no other way of
// showing a document is ever chosen here.
void show_document(const std::string& name, DocumentConsole& console) {
    static const showing::Showing how =
        showing::choose({.terminal = terminal(), .shell_opens_names = true, .desktop = {}});
    if (how.way != showing::Way::opener) return;
    // The viewer may come to the front over the console: what was said before it must be out.
    console.flush();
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
