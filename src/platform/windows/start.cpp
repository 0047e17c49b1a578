// Windows: the arguments from the UTF-16 command line, the program's own folder, the usage's
// facts, and the console readied with its title and its Ctrl-C.
// <windows.h> first: the shell's header needs its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/start.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/console.h"
#include "platform/windows/control.h"
#include "text/utf16.h"

namespace zelvane::platform {

using namespace windows;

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
    handle_ctrl_c();
    if (input_is_console() || output_is_console()) SetConsoleTitleW(L"Zelvane");
}

}  // namespace zelvane::platform
