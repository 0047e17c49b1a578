// Showing a document on POSIX systems: the facts that decide how, the desktop's opener, and the
// document at the terminal, in the pager or written out, where no desktop can show it.
#include "platform/document.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "layout/document_layout.h"
#include "platform/desktop.h"
#include "platform/document_showing.h"
#include "platform/posix/files.h"
#include "platform/posix/less_prompt.h"
#include "platform/posix/pager.h"
#include "platform/posix/process.h"
#include "platform/terminal.h"

namespace zelvane::platform {
namespace {

desktop::Facts desktop_facts() {
    desktop::Facts facts;
#ifdef __APPLE__
    facts.apple = true;
#endif
    facts.wsl = is_set("WSL_DISTRO_NAME") ||
                file_kind("/proc/sys/fs/binfmt_misc/WSLInterop") != FileKind::nothing ||
                file_kind("/proc/sys/fs/binfmt_misc/WSLInterop-late") != FileKind::nothing;
    facts.display = is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
    facts.remote = is_set("SSH_CONNECTION") || is_set("SSH_TTY");
    facts.wslview = find_on_path("wslview");
    facts.explorer = find_on_path("explorer.exe");
    facts.wslpath = find_on_path("wslpath");
    facts.xdg_open = find_on_path("xdg-open");
    facts.open = find_on_path("open");
    return facts;
}

// The Windows form of the full path of `name`, as `wslpath -w` gives it; empty where it gives none.
std::string windows_form(const std::string& wslpath, const std::string& name) {
    std::string windows_name = run_for_output({wslpath, "-w", full_path(name)}).value_or("");
    while (!windows_name.empty() && (windows_name.back() == '\n' || windows_name.back() == '\r'))
        windows_name.pop_back();
    return windows_name;
}

// Decided at the first document, from what the session finds then.
const showing::Showing& document_showing() {
    static const showing::Showing decided =
        showing::choose({.terminal = terminal_kind(), .desktop = desktop_facts()});
    return decided;
}

void open_with(const desktop::Opener& opener, const std::string& name) {
    if (opener.windows_path.empty() || desktop::is_web_address(name))
        return start_detached(opener.program, name);
    const std::string windows_name = windows_form(opener.windows_path, name);
    if (!windows_name.empty()) start_detached(opener.program, windows_name);
}

// Where no desktop can show it, the person at the terminal is shown the document there, or told
// where the video is.
void show_at_terminal(const std::string& name, showing::Way way, DocumentConsole& console) {
    if (desktop::is_web_address(name))
        return console.show_text(" Open this address in a web browser: " + name + "\n");
    const std::string path = full_path(name);
    if (file_kind(path) != FileKind::regular)
        return console.show_text("The lesson document could not be found: " + path + "\n");
    // The width at the time of opening: a pager does not follow a resize with the layout.
    const std::size_t width = line_width();
    std::string text = lay_out_document(contents_of(path), width);
    if (!text.ends_with('\n')) text.push_back('\n');
    if (way == showing::Way::pager) {
        // The pager takes over the screen: what was said before it must be out first.
        console.flush();
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        // The pager leaves the cursor at the start of a line: the columns of the output are
        // counted afresh once it returns.
        if (show_in_pager(text, less_prompt_options(name, lines, width)))
            return console.line_started_afresh();
    }
    console.show_text(text);
}

}  // namespace

void show_document(const DocumentToShow& document, DocumentConsole& console) {
    const std::string& name = document.name;
    const showing::Showing& how = document_showing();
    if (how.way == showing::Way::unseen) return;
    if (how.way == showing::Way::opener) {
        // The viewer may come to the front over the console: what was said before it must be out.
        console.flush();
        return open_with(how.opener, name);
    }
    show_at_terminal(name, how.way, console);
}

}  // namespace zelvane::platform
