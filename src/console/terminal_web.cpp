// The terminal in the web build: the page's terminal, which the program drives as a capable one,
// or node's standard streams, which are pipes or files. Pauses wait through Asyncify.
#include <emscripten.h>

#include "console/page_web.h"
#include "console/platform.h"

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
Terminal terminal() { return web::in_page() ? Terminal::capable : Terminal::none; }

std::size_t line_width() {
    if (!web::in_page()) return 0;
    const int columns = page_columns();
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

// Cursor home, erase the screen, erase the scrollback.
const ScreenClearing screen_clearing{"\x1b[H\x1b[2J\x1b[3J", nullptr};

// The page echoes nothing itself: keys typed meanwhile wait, unseen, and are dropped after.
void sleep_seconds(int seconds) { emscripten_sleep(static_cast<unsigned>(seconds) * 1000); }

void discard_typed_ahead_input() {
    if (web::in_page()) page_discard_typed_ahead();
}

}  // namespace zelvane::platform
