// Showing a document in the web build: in the page's reading pane, as HTML made from the
// document's blocks as the terminal's layout reads them; under node, where nothing can show it,
// the name is recorded for the transcripts' tests.
#include "platform/document.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "layout/document_html.h"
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

// The document's text, which the page fetched as it opened; none while it is still on its way
// or could not be fetched, and the page then tells the program when it has come.
EM_JS(char*, page_document_text, (const char* name), {
    const text = Module.zelvanePage.documentText(UTF8ToString(name));
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(void, page_show_document, (const char* name, const char* title, const char* heading, const char* body), {
    Module.zelvanePage.showDocument(UTF8ToString(name), UTF8ToString(title), UTF8ToString(heading), UTF8ToString(body));
});

EM_JS(void, page_await_document, (const char* name, const char* title), {
    Module.zelvanePage.awaitDocument(UTF8ToString(name), UTF8ToString(title));
});

EM_JS(void, page_open_address, (const char* address), {
    Module.zelvanePage.openAddress(UTF8ToString(address));
});
// clang-format on

struct Awaited {
    std::string name;
    std::string title;
};

// The document the page is still fetching, to be shown once it has come.
std::optional<Awaited> awaited;

void show_in_page(const std::string& name, const std::string& title) {
    char* text = page_document_text(name.c_str());
    if (text == nullptr) {
        awaited = Awaited{name, title};
        return page_await_document(name.c_str(), title.c_str());
    }
    awaited.reset();
    const DocumentHtml html = document_html(text);
    std::free(text);
    // The page heads the document with its own title, and says the topic's.
    page_show_document(name.c_str(), title.c_str(), html.title.c_str(), html.body.c_str());
}

}  // namespace

void web::show_awaited_document() {
    if (awaited) show_in_page(awaited->name, awaited->title);
}

void show_document(const DocumentToShow& document, DocumentConsole& console) {
    const std::string& name = document.name;
    static const showing::Showing how =
        showing::choose({.terminal = terminal_kind(), .page = web::in_page()});
    if (how.way != showing::Way::reading_pane) return record_opening(name.c_str());
    // What was said before comes first, as the reading changes beside it.
    console.flush();
    awaited.reset();
    if (desktop::is_web_address(name)) return page_open_address(name.c_str());
    show_in_page(name, std::string(document.title));
}

}  // namespace zelvane::platform
