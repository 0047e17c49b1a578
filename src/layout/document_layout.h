#pragma once
// A lesson document laid out for the terminal it is read at. The documents are written within
// 80 columns, and neither a pager nor a narrow terminal breaks their lines at words.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvane {

// `document` laid out `width` columns wide, columns counted as the terminal counts them; 0 leaves
// it as it is. What fits stays as it is. Lines are broken at spaces, the spaces at a break left
// out: a paragraph is filled anew, a list item ("- ") with its lines set in beneath its first, and
// an indented line (an example, a table) goes on four columns deeper than the line it continues,
// so that its continuation cannot be read as a line of its own. An underline is cut to the width.
// A word wider than a line is cut where the line ends. A line's indentation gives way to its
// first word where both do not fit. A tab counts to the next multiple of 8 columns, as less shows
// it, and CRLF line ends are read as LF ones.
std::string lay_out_document(std::string_view document, std::size_t width);

}  // namespace zelvane
