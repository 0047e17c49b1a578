#pragma once
// A lesson document laid out for the terminal it is read at, from its blocks (document_blocks.h).
// The documents are written within 80 columns, and neither a pager nor a narrow terminal breaks
// their lines at words.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvane {

// `document` laid out `width` columns wide, columns counted as the terminal counts them; 0 breaks
// no line. A passage for the page is left out, with the blank line after it. What fits stays as
// it is. Lines are broken at spaces, the spaces at a break left out: a paragraph is filled anew, a
// list item ("- ") with its lines set in beneath its first, a table row's description goes on
// beneath the description, and an example line four columns deeper than it began, but for an
// end-of-line comment, which goes on beneath its own first word. Inline code is never broken. An
// underline is cut to the width; a word wider than a line is cut where the line ends. A line's
// indentation gives way to its first word where both do not fit.
std::string lay_out_document(std::string_view document, std::size_t width);

}  // namespace zelvane
