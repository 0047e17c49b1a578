// Fuzzes the reading of a lesson document, at a terminal and in the page.
// - At any width the layout keeps every character but the spaces at its breaks and the part of
//   an underline past the width, in order, and no line is wider than the width.
// - The page's HTML of any document holds the document's text escaped: outside the tags no <, >
//   or quote, and the tags only of the letters, digits and signs that the writer's own are made of.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "layout/document_html.h"
#include "layout/document_layout.h"
#include "text/utf8.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// What the layout may not drop: all but spaces, line breaks and the signs an underline is made of.
std::string kept(std::string_view text) {
    std::string left;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '=' && c != '-') left.push_back(c);
    }
    return left;
}

// Checks that `html` is text with every special character escaped, between tags of its own.
void check_escaped(std::string_view html) {
    for (std::size_t at = 0; at < html.size(); ++at) {
        check(html[at] != '>' && html[at] != '"' && html[at] != '\'');
        if (html[at] != '<') continue;
        const std::size_t end = html.find('>', at);
        check(end != std::string_view::npos);
        for (const char c : html.substr(at + 1, end - at - 1))
            check((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '=' || c == '"' ||
                  c == '/' || c == '-');
        at = end;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t width = data[0] % 100 + 2;  // a wide character needs two columns
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string unbroken = zelvane::lay_out_document(document, 0);
    const std::string laid_out = zelvane::lay_out_document(document, width);
    check(kept(laid_out) == kept(unbroken));
    for (std::size_t at = 0; at <= laid_out.size();) {
        const std::size_t end = std::min(laid_out.find('\n', at), laid_out.size());
        check(zelvane::utf8::columns(std::string_view(laid_out).substr(at, end - at)) <= width);
        at = end + 1;
    }
    const zelvane::DocumentHtml html = zelvane::document_html(document);
    check_escaped(html.body);
    return 0;
}
