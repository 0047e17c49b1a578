#pragma once
// How this session shows a lesson document or a web address: one decision, made from facts that
// each system gathers once, so that it can be reasoned about, and tested, apart from any machine.
// Each system carries out only the ways it can be given.

#include "platform/desktop.h"
#include "platform/terminal.h"

namespace zelvane::showing {

struct Facts {
    platform::TerminalKind terminal = platform::TerminalKind::none;
    // Windows, whose shell opens every name itself, for pipes and consoles alike.
    bool shell_opens_names = false;
    // A browser's page, which shows every document and address in its reading pane.
    bool page = false;
    // Where there is a desktop and which programs ask it; the programs as found on PATH.
    desktop::Facts desktop;
};

enum class Way {
    unseen,        // nothing is started and nothing said: through pipes with no opener to ask
    opener,        // `opener` is started on the name and not waited for
    pager,         // read at the terminal in a pager, and waited for
    written_out,   // written out at the terminal with the program's own texts
    reading_pane,  // shown in the page's reading pane beside its terminal, which keeps the keys
};

struct Showing {
    Way way = Way::unseen;
    desktop::Opener opener;  // with Way::opener; an empty program is the system's shell
};

Showing choose(const Facts& facts);

}  // namespace zelvane::showing
