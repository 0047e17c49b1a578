/*
 * Turns a parsed lesson document into a title and an HTML body. Blocks reach the writer one at a
 * time in document order, and it appends markup to one growing string, remembering which group is
 * open, which table row is still held back and whether a passage is open. Each kind of block
 * opens, continues or closes a group before its own text goes in, so the order of these calls
 * decides the nesting. The writer must be finished after the last block, since a row, group or
 * passage may still be pending then.
 */
#include "layout/document_html.h"

#include <vector>

#include "layout/document_blocks.h"

namespace zelvane {
namespace {

using document::Block;
using document::Kind;

// Works in a single pass over the source, so the ampersand of an entity just written is not
// escaped again: "R&D" becomes "R&amp;D". Bytes of multi-byte UTF-8 characters match no case and
// pass through unchanged.
void append_escaped(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
            case '&': out.append("&amp;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '"': out.append("&quot;"); break;
            case '\'': out.append("&#39;"); break;
            default: out.push_back(c);
        }
    }
}

void append_pieces(const std::vector<document::Piece>& pieces, std::string& out) {
    for (const document::Piece& piece : pieces) {
        if (piece.code) out.append("<code>");
        append_escaped(piece.text, out);
        if (piece.code) out.append("</code>");
    }
}

// The body, block by block: items, rows and example lines that follow one another are gathered
// into one list, table or <pre>.
class HtmlWriter {
   public:
    std::string title;
    std::string body;

    void write(const Block& block) {
        switch (block.kind) {
            // A blank ends the group, so items on either side of it land in two separate lists.
            case Kind::blank: return close_group();
            case Kind::title: title = block.lines.front(); return;
            case Kind::heading: return write_heading(block);
            case Kind::underline:
                close_group();
                body.append("<hr>\n");
                return;
            case Kind::paragraph: return write_paragraph(block);
            case Kind::item: return write_item(block);
            case Kind::row: return write_row(block);
            case Kind::row_goes_on: return write_row_going_on(block);
            case Kind::example: return write_example_line(block.lines.front());
            case Kind::passage_start: return open_passage(block.lines.front());
            case Kind::passage_end: return close_passage(true);
        }
    }

    void finish() { close_passage(false); }

   private:
    enum class Group { none, list, table, pre };

    void write_heading(const Block& block) {
        close_passage(false);
        // The block's last line is its underline, and its first character alone picks the level.
        const char* level = block.lines.back().starts_with('=') ? "h2" : "h3";
        body.append("<").append(level).append(" id=\"").append(block.id).append("\">");
        append_escaped(block.lines.front(), body);
        body.append("</").append(level).append(">\n");
    }

    void write_paragraph(const Block& block) {
        close_group();
        body.append("<p>");
        append_pieces(block.pieces, body);
        body.append("</p>\n");
    }

    void write_item(const Block& block) {
        open_group(Group::list);
        body.append("<li>");
        append_pieces(block.pieces, body);
        body.append("</li>\n");
    }

    void write_row(const Block& block) {
        open_group(Group::table);
        flush_row();
        // The row is held rather than written, because following blocks may still add text to its
        // cells.
        row_ = block.cells;
    }

    // The description goes on in the cell whose column it is set in to.
    void write_row_going_on(const Block& block) {
        for (document::Cell& cell : row_) {
            if (cell.column == block.cells.front().column)
                cell.text.append(" ").append(block.cells.front().text);
        }
    }

    void write_example_line(std::string_view line) {
        // The break goes before each line but the first, so the group ends without an empty last
        // line.
        if (group_ == Group::pre) body.push_back('\n');
        open_group(Group::pre);
        // Strips at most four leading spaces: a line set in by six keeps two, and one set in by
        // two loses just those.
        append_escaped(line.substr(std::min<std::size_t>(line.find_first_not_of(' '), 4)), body);
    }

    void open_passage(std::string_view mark) {
        close_group();
        body.append("<div class=\"passage\">\n");
        write_mark(mark);
        in_passage_ = true;
    }

    // A passage left open closes before the next heading, and at the document's end.
    void close_passage(bool with_mark) {
        // The group closes first, so that the end mark stands after the list, table or example,
        // still inside the passage.
        close_group();
        if (with_mark) write_mark("[End]");
        if (in_passage_) body.append("</div>\n");
        in_passage_ = false;
    }

    void write_mark(std::string_view mark) {
        body.append("<p class=\"mark\">");
        append_escaped(mark, body);
        body.append("</p>\n");
    }

    void open_group(Group group) {
        if (group_ == group) return;
        close_group();
        // Indexed by the value of Group, as is the array in close_group: both must keep the enum's
        // order.
        static constexpr const char* opening[] = {"", "<ul>\n", "<table>\n", "<pre>"};
        body.append(opening[static_cast<int>(group)]);
        group_ = group;
    }

    void close_group() {
        // The held row has to go out before the table's closing tag.
        flush_row();
        static constexpr const char* closing[] = {"", "</ul>\n", "</table>\n", "</pre>\n"};
        body.append(closing[static_cast<int>(group_)]);
        group_ = Group::none;
    }

    void flush_row() {
        if (row_.empty()) return;
        body.append("<tr>");
        for (const document::Cell& cell : row_) {
            body.append("<td>");
            append_escaped(cell.text, body);
            body.append("</td>");
        }
        body.append("</tr>\n");
        row_.clear();
    }

    Group group_ = Group::none;
    std::vector<document::Cell> row_;
    bool in_passage_ = false;
};

}  // namespace

DocumentHtml document_html(std::string_view document) {
    HtmlWriter writer;
    // The parsed document is a temporary, kept alive for the whole loop by the reference to its
    // member. Before :: only namespaces and types are looked up, so the parameter of the same name
    // does not hide the namespace.
    for (const Block& block : document::parse(document).blocks) {
        if (block.reader != document::Reader::terminal) writer.write(block);
    }
    writer.finish();
    return {std::move(writer.title), std::move(writer.body)};
}

}  // namespace zelvane
