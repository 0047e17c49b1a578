#include "platform/desktop.h"

namespace zelvane::desktop {

std::optional<Opener> choose_opener(const Facts& facts) {
    // WSL comes first: WSLg sets DISPLAY too, but Windows' own viewers are the ones at hand.
    if (facts.wsl) {
        if (!facts.wslview.empty()) return Opener{facts.wslview, {}};
        // explorer.exe takes the name as one argument; cmd.exe's start would parse it again.
        if (!facts.explorer.empty() && !facts.wslpath.empty()) return Opener{facts.explorer, facts.wslpath};
    }
    if (facts.apple) {
        // Over SSH, `open` shows the document on a screen nobody is at.
        if (facts.remote || facts.open.empty()) return std::nullopt;
        return Opener{facts.open, {}};
    }
    if (facts.display && !facts.xdg_open.empty()) return Opener{facts.xdg_open, {}};
    return std::nullopt;
}

bool is_web_address(std::string_view name) { return name.find("://") != std::string_view::npos; }

}  // namespace zelvane::desktop
