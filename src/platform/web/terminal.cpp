// The terminal in the web build: the page's terminal, which the program drives as a capable one,
// or node's standard streams, which are pipes or files. Pauses wait through Asyncify.
#include "platform/terminal.h"

#include <emscripten.h>

#include "platform/web/page.h"

namespace zelvane::platform {
namespace {

// clang-format off
EM_JS(int, page_columns, (), { return Module.zelvanePage.columns() | 0; });

EM_JS(void, page_discard_typed_ahead, (), {
    Module.zelvaneHeld = null;
    Module.zelvanePage.discardTypedAhead();
});
// clang-format on

}  // namespace

// Under node every transcript holds as through pipes, whatever the streams are.
TerminalKind terminal_kind() { return web::in_page() ? TerminalKind::capable : TerminalKind::none; }

std::size_t line_width() {
    if (!web::in_page()) return 0;
    const int columns = page_columns();
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

const ScreenClearing screen_clearing = ansi_screen_clearing;

// The page echoes nothing itself: keys typed meanwhile wait, unseen, and are dropped after.
void sleep_seconds(int seconds) { emscripten_sleep(static_cast<unsigned>(seconds) * 1000); }

void discard_typed_ahead_input() {
    if (web::in_page()) page_discard_typed_ahead();
}

}  // namespace zelvane::platform
