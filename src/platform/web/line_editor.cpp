// The line editor in the page: the program's own, fed with the bytes the page's terminal sends.
#include "platform/line_editor.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "layout/line_editing.h"
#include "platform/terminal.h"
#include "platform/web/page.h"

namespace zelvane::platform {
namespace {

class PageLineEditor final : public LineEditor {
   public:
    std::optional<std::string> read_line(std::string_view prompt) override {
        std::string draw;
        editing_.start(prompt, line_width(), draw);
        web::say(prompt);
        char keys[4096];
        while (editing_.state() == LineEditing::State::editing) {
            web::write_drawing(draw);
            draw.clear();
            const web::Keys got = web::read_keys(keys, sizeof keys);
            // Drawn again at once at the new width, in place of the rows the terminal wrapped anew.
            if (got.columns_changed) {
                editing_.take({}, line_width(), draw);
                continue;
            }
            if (got.size == 0) {
                editing_.input_ended(line_width(), draw);
                break;
            }
            const std::size_t taken = editing_.take(std::string_view(keys, got.size), line_width(), draw);
            // Keys after Enter are the next line's; dropped with the rest by a pause.
            web::give_back(keys + taken, got.size - taken);
        }
        web::write_drawing(draw);
        if (editing_.state() == LineEditing::State::ended) return std::nullopt;
        web::say(editing_.line() + '\n');
        return editing_.line();
    }

   private:
    LineEditing editing_;
};

}  // namespace

std::unique_ptr<LineEditor> open_line_editor() {
    if (terminal_kind() != TerminalKind::capable) return nullptr;
    return std::make_unique<PageLineEditor>();
}

}  // namespace zelvane::platform
