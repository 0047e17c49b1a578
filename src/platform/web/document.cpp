// Showing a document in the web build: in the page's reading pane; under node, where nothing
// can show it, the name is recorded for the transcripts' tests.
#include "platform/document.h"

#include <emscripten.h>

#include <string>

#include "platform/desktop.h"
#include "platform/document_showing.h"
#include "platform/terminal.h"
#include "platform/web/page.h"

namespace zelvane::platform {
namespace {

// clang-format off
// Appends `name` as a line to the file that ZELVANE_WEB_OPENED names, where it is set.
EM_JS(void, record_opening, (const char* name), {
    const record = typeof process !== 'undefined' && process.env.ZELVANE_WEB_OPENED;
    if (record) require('fs').appendFileSync(record, UTF8ToString(name) + '\n');
});

EM_JS(void, page_show_document, (const char* name, const char* title), {
    Module.zelvanePage.showDocument(UTF8ToString(name), UTF8ToString(title));
});

EM_JS(void, page_open_address, (const char* address), {
    Module.zelvanePage.openAddress(UTF8ToString(address));
});
// clang-format on

}  // namespace

void show_document(const DocumentToShow& document, DocumentConsole& console) {
    const std::string& name = document.name;
    static const showing::Showing how =
        showing::choose({.terminal = terminal_kind(), .page = web::in_page()});
    if (how.way != showing::Way::reading_pane) return record_opening(name.c_str());
    // What was said before comes first, as the reading changes beside it.
    console.flush();
    if (desktop::is_web_address(name)) return page_open_address(name.c_str());
    // The page heads the document with its topic's title.
    page_show_document(name.c_str(), std::string(document.title).c_str());
}

}  // namespace zelvane::platform
