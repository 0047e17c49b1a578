#pragma once
// Showing a lesson document or a web address: the call that each system implements, and what it
// needs of the console it is shown from. How a document is shown is decided in document_showing.h.

#include <string>
#include <string_view>

namespace zelvane::platform {

// What showing a document asks of the console it is shown from.
class DocumentConsole {
   public:
    // Writes out what was said, before a viewer or a pager comes to the front over it.
    virtual void flush() = 0;
    // Writes `text` with the console's own texts, as they are written.
    virtual void show_text(std::string_view text) = 0;
    // The cursor stands at the start of a line that no text of the console's began.
    virtual void line_started_afresh() = 0;

   protected:
    ~DocumentConsole() = default;
};

// A lesson document's file name, or a web address, with the title that heads it where the
// showing has room for one (the page's reading pane); empty where it has none.
struct DocumentToShow {
    std::string name;
    std::string_view title;
};

// Shows `document` as this session shows documents (document_showing.h): an opener started on
// it is not waited for, and whether it could open the name is not reported; a document shown at
// the terminal is waited for.
void show_document(const DocumentToShow& document, DocumentConsole& console);

}  // namespace zelvane::platform
