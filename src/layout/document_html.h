#pragma once
// A lesson document as HTML for the page's reading pane, from the same reading of its blocks as
// the terminal's layout: the browser then fills the paragraphs to the pane's width.

#include <string>
#include <string_view>

namespace zelvane {

struct DocumentHtml {
    // The title's text as the document has it, not escaped: the page shows it once, as the
    // pane's own heading (set as text), and the body leaves it out.
    std::string title;
    // Everything after the title: a paragraph's lines joined in a <p>, items in a <ul>, rows in a
    // <table> of a cell for each term and description, each run of example lines in a <pre>
    // without the four columns that set them in, headings as <h2> (underlined with =) and <h3>
    // (with -), each with its id ("in-zelvane" for the section "In Zelvane"), inline code in a
    // <code> without its backticks. A page's passage is a <div class="passage"> holding its mark
    // lines as <p class="mark">; a terminal's passage is left out. All text is escaped.
    std::string body;
};

DocumentHtml document_html(std::string_view document);

}  // namespace zelvane
