// Showing a document in the web build: in the page's reading pane, or under node recorded for
// the transcripts, where there is nothing to show it with.
#include <emscripten.h>

#include <optional>
#include <string>

#include "console/desktop.h"
#include "console/page_web.h"
#include "console/platform.h"
#include "menu/lesson_table.h"

namespace zelvane::platform {
namespace {

// Appends `name` as a line to the file that ZELVANE_WEB_OPENED names, where it is set.
EM_JS(void, record_opening, (const char* name), {
    const record = typeof process != = 'undefined' && process.env.ZELVANE_WEB_OPENED;
    if (record) require('fs').appendFileSync(record, UTF8ToString(name) + '\n');
});

EM_JS(void, page_show_document, (const char* name, const char* title),
      { Module.zelvanePage.showDocument(UTF8ToString(name), UTF8ToString(title)); });

EM_JS(void, page_open_address, (const char* address),
      { Module.zelvanePage.openAddress(UTF8ToString(address)); });

void show_in_page(const std::string& name) {
    if (desktop::is_web_address(name)) return page_open_address(name.c_str());
    page_show_document(name.c_str(), std::string(lesson_title_of(name)).c_str());
}

}  // namespace

// The module opens names itself, through the page or into the record.
std::optional<std::string> find_opener() { return std::string(); }

void start_detached(const std::string&, const std::string& name) {
    if (web::in_page()) return show_in_page(name);
    record_opening(name.c_str());
}

// The page is the desktop: its reading pane shows every document.
const std::optional<desktop::Opener>& desktop_opener() {
    static const std::optional<desktop::Opener> page = desktop::Opener{};
    return page;
}

void open_on_desktop(const desktop::Opener& opener, const std::string& name) {
    start_detached(opener.program, name);
}

// There are no files to page through: the page fetches the documents itself.
std::string full_path(const std::string& name) { return name; }
bool is_regular_file(const std::string&) { return false; }
bool show_in_pager(const std::string&) { return false; }

}  // namespace zelvane::platform
