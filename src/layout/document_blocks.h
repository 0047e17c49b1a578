#pragma once
// A lesson document read as the blocks of docs/lesson-format.md, once for every reader of it: the
// terminal's layout and the page's reading pane are both built on this one reading, so that they
// never take a document differently.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane::document {

enum class Kind {
    blank,
    title,      // the first line, underlined with =
    heading,    // a line at the left edge underlined with = or -
    underline,  // a line of only = or only - beneath no heading
    paragraph,
    item,         // a line starting "- ", with the lines set in by two beneath it
    row,          // a line set in by two: term, two spaces or more, description, perhaps twice
    row_goes_on,  // a row's description going on in the next line, set in to the description
    example,      // any other indented line
    passage_start,
    passage_end,
};

// Who a block is for: a passage's blocks, its mark lines included, are for one reader only.
enum class Reader { any, terminal, page };

// A piece of the block's text: either words or a piece of inline code, without its backticks.
struct Piece {
    std::string text;
    bool code = false;
};

// One cell of a row: its text and the column it starts at.
struct Cell {
    std::string text;
    std::size_t column = 0;
};

struct Block {
    Kind kind = Kind::blank;
    Reader reader = Reader::any;
    // The block's lines as the document has them, without their line breaks; a heading's last
    // line is its underline.
    std::vector<std::string> lines;
    // A heading's text, a paragraph's or an item's lines joined by one space (an item's without
    // its "- "), or else the line itself, cut into its pieces; none for an underline or a blank.
    std::vector<Piece> pieces;
    // A row's cells; for a row's description going on, the one cell of the line.
    std::vector<Cell> cells;
    // A heading's id, unique in the document: its words in small letters, joined by "-", and a
    // "-2", "-3" after an id taken already.
    std::string id;
};

struct Document {
    std::vector<Block> blocks;
    bool ends_with_line_break = false;
};

// The document's blocks, its lines read as less shows them: CRLF line ends as LF ones, and each
// tab as the spaces up to the next multiple of 8 columns. A mark line out of place is read as a
// line of text, and a passage left open closes at the next heading or the document's end (the
// documents' test refuses both).
Document parse(std::string_view document);

}  // namespace zelvane::document
