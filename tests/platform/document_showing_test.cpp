// How a session shows a document, from what it finds: through pipes the opener on PATH as ever,
// at a terminal the desktop's opener, else a pager or the document written out.
#include "platform/document_showing.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvane::showing {
namespace {

using platform::TerminalKind;

// Gives choose the facts of a session and checks the Way it picks together with the opener. at
// pairs a terminal with the facts of a desktop, while rows that need shell_opens_names or page
// write their Facts out. Several rows set one desktop against different terminals:
// linux_desktop(false) gives xdg-open through pipes, the pager at a capable terminal and the
// document written out at a dumb one.
struct Case {
    const char* situation;
    Facts facts;
    Way way;
    // Left empty where no program is to be run, which includes the Way::opener rows where the
    // shell opens names itself.
    desktop::Opener opener;
};

// Without a second argument the desktop has found nothing, as in the row for pipes with no opener.
Facts at(TerminalKind terminal, desktop::Facts desktop = {}) {
    return {.terminal = terminal, .desktop = desktop};
}

desktop::Facts linux_desktop(bool display) {
    desktop::Facts facts;
    facts.display = display;
    facts.xdg_open = "/usr/bin/xdg-open";
    // Set although wsl is not, so that the pipes row shows xdg-open being taken before wslview
    // when both are found.
    facts.wslview = "/usr/bin/wslview";
    return facts;
}

// With neither xdg-open nor wslview, the terminal decides: explorer.exe with wslpath at a capable
// one, nothing through pipes.
desktop::Facts wsl_with_explorer_only() {
    desktop::Facts facts;
    facts.wsl = true;
    facts.explorer = "/mnt/c/Windows/explorer.exe";
    facts.wslpath = "/usr/bin/wslpath";
    return facts;
}

desktop::Facts mac(bool remote) {
    desktop::Facts facts;
    facts.apple = true;
    facts.remote = remote;
    facts.open = "/usr/bin/open";
    // A second opener beside open, so that the rows expecting /usr/bin/open also show it is
    // preferred. With remote set, open is still expected through pipes, but the pager at a
    // terminal.
    facts.xdg_open = "/opt/homebrew/bin/xdg-open";
    return facts;
}

desktop::Facts only_wslview() {
    desktop::Facts facts;
    facts.wsl = true;
    // The only opener found, so through pipes the search has to go on past the empty xdg_open to
    // reach it.
    facts.wslview = "/usr/bin/wslview";
    return facts;
}

TEST(DocumentShowing, IsChosenFromWhatTheSessionFinds) {
    const Case cases[] = {
        {"pipes: xdg-open, with no display to be seen",
         at(TerminalKind::none, linux_desktop(false)),
         Way::opener,
         {"/usr/bin/xdg-open", {}}},
        {"pipes: wslview where there is no xdg-open",
         at(TerminalKind::none, only_wslview()),
         Way::opener,
         {"/usr/bin/wslview", {}}},
        {"pipes under WSL with only explorer.exe: nothing",
         at(TerminalKind::none, wsl_with_explorer_only()),
         Way::unseen,
         {}},
        {"pipes with no opener", at(TerminalKind::none), Way::unseen, {}},
        {"pipes on macOS over SSH: open",
         at(TerminalKind::none, mac(true)),
         Way::opener,
         {"/usr/bin/open", {}}},
        {"a terminal at a Linux desktop",
         at(TerminalKind::capable, linux_desktop(true)),
         Way::opener,
         {"/usr/bin/xdg-open", {}}},
        {"a dumb terminal at a Linux desktop",
         at(TerminalKind::dumb, linux_desktop(true)),
         Way::opener,
         {"/usr/bin/xdg-open", {}}},
        {"a terminal under WSL: explorer.exe given Windows paths",
         at(TerminalKind::capable, wsl_with_explorer_only()),
         Way::opener,
         {"/mnt/c/Windows/explorer.exe", "/usr/bin/wslpath"}},
        {"a terminal at the Mac", at(TerminalKind::capable, mac(false)), Way::opener, {"/usr/bin/open", {}}},
        {"a terminal over SSH to a Mac: the pager", at(TerminalKind::capable, mac(true)), Way::pager, {}},
        {"a terminal with xdg-open and no display: the pager",
         at(TerminalKind::capable, linux_desktop(false)),
         Way::pager,
         {}},
        {"a dumb terminal without a desktop: written out",
         at(TerminalKind::dumb, linux_desktop(false)),
         Way::written_out,
         {}},
        {"Windows' console: its shell",
         {.terminal = TerminalKind::capable, .shell_opens_names = true, .desktop = {}},
         Way::opener,
         {}},
        {"Windows through pipes: its shell",
         {.terminal = TerminalKind::none, .shell_opens_names = true, .desktop = {}},
         Way::opener,
         {}},
        {"a browser's page: its reading pane",
         {.terminal = TerminalKind::capable, .page = true, .desktop = {}},
         Way::reading_pane,
         {}},
        {"the web build under node, through pipes: nothing", at(TerminalKind::none), Way::unseen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const Showing chosen = choose(c.facts);
        // Nothing here is dereferenced, so expectations are enough: a wrong way still lets the
        // opener and the later rows be checked.
        EXPECT_EQ(chosen.way, c.way);
        EXPECT_EQ(chosen.opener.program, c.opener.program);
        EXPECT_EQ(chosen.opener.windows_path, c.opener.windows_path);
    }
}

}  // namespace
}  // namespace zelvane::showing
