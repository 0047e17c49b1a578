// Showing a document on Windows: the shell's "open", through pipes and at the console alike.
// <windows.h> first: the shell's header needs its types.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include "platform/document.h"

#include "platform/document_showing.h"
#include "platform/terminal.h"
#include "platform/windows/console.h"

namespace zelvane::platform {

using namespace windows;

// The shell opens every name itself, through pipes and at the console alike: no other way of
// showing a document is ever chosen here.
void show_document(const DocumentToShow& document, DocumentConsole& console) {
    static const showing::Showing how =
        showing::choose({.terminal = terminal_kind(), .shell_opens_names = true, .desktop = {}});
    if (how.way != showing::Way::opener) return;
    // The viewer may come to the front over the console: what was said before it must be out.
    console.flush();
    // Some shell extensions that handle "open" need COM on the calling thread.
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    (void)com;
    ShellExecuteW(nullptr, L"open", wide(document.name).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace zelvane::platform
