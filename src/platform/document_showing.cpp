#include "platform/document_showing.h"

#include <optional>

namespace zelvane::showing {
namespace {

// Through pipes and files the opener found on PATH is asked, whatever the desktop can show: `open`
// on macOS; elsewhere xdg-open, or wslview under WSL, where there is no xdg-open.
const std::string& opener_on_path(const desktop::Facts& facts) {
    if (facts.apple) return facts.open;
    return facts.xdg_open.empty() ? facts.wslview : facts.xdg_open;
}

}  // namespace

Showing choose(const Facts& facts) {
    if (facts.page) return {Way::reading_pane, {}};
    if (facts.shell_opens_names) return {Way::opener, {}};
    if (facts.terminal == platform::TerminalKind::none) {
        const std::string& program = opener_on_path(facts.desktop);
        if (program.empty()) return {};
        return {Way::opener, {program, {}}};
    }
    if (const std::optional<desktop::Opener> opener = desktop::choose_opener(facts.desktop))
        return {Way::opener, *opener};
    return {facts.terminal == platform::TerminalKind::capable ? Way::pager : Way::written_out, {}};
}

}  // namespace zelvane::showing
