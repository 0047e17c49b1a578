#include "layout/document_blocks.h"

#include <algorithm>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane::document {
namespace {

constexpr std::size_t tab_stop = 8;
constexpr std::string_view at_a_terminal = "[At a terminal]";
constexpr std::string_view in_the_page = "[In the page]";
constexpr std::string_view passage_end = "[End]";

// `document` as less shows it: CRLF line ends read as LF ones, and each tab as the spaces up to
// the next multiple of 8 columns.
std::string as_shown(std::string_view document) {
    std::string shown;
    shown.reserve(document.size());
    std::size_t column = 0;
    for (std::size_t at = 0; at < document.size();) {
        const utf8::Decoded d = utf8::decode(document, at);
        if (d.code == '\t') {
            shown.append(tab_stop - column % tab_stop, ' ');
            column += tab_stop - column % tab_stop;
        } else {
            if (d.code == '\n' && shown.ends_with('\r')) shown.pop_back();
            column = d.code == '\n' ? 0 : column + static_cast<std::size_t>(unicode::columns(d.code));
            shown.append(document.substr(at, d.size));
        }
        at += d.size;
    }
    if (shown.ends_with('\r')) shown.pop_back();
    return shown;
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::size_t indentation_of(std::string_view line) {
    return std::min(line.find_first_not_of(' '), line.size());
}

std::string_view trimmed(std::string_view line) {
    line.remove_prefix(indentation_of(line));
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

bool is_blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

bool is_underline(std::string_view line) {
    return !line.empty() && (line.find_first_not_of('=') == std::string_view::npos ||
                             line.find_first_not_of('-') == std::string_view::npos);
}

bool is_mark(std::string_view line) {
    return line == at_a_terminal || line == in_the_page || line == passage_end;
}

bool is_item(std::string_view line) { return line.starts_with("- "); }

// Text with its pieces of inline code: a backtick and the next one on the line, with something
// between them. Backticks pair from the left; one without a partner is an ordinary character.
void append_pieces(std::string_view line, std::vector<Piece>& pieces) {
    const auto add = [&](std::string_view text, bool code) {
        if (text.empty()) return;
        if (!code && !pieces.empty() && !pieces.back().code)
            pieces.back().text.append(text);
        else
            pieces.push_back({std::string(text), code});
    };
    std::size_t text_from = 0;
    for (std::size_t at = line.find('`'); at != std::string_view::npos;) {
        const std::size_t close = line.find('`', at + 1);
        if (close == std::string_view::npos) break;
        if (close == at + 1) {
            at = line.find('`', close + 1);
            continue;
        }
        add(line.substr(text_from, at - text_from), false);
        add(line.substr(at + 1, close - at - 1), true);
        text_from = close + 1;
        at = line.find('`', text_from);
    }
    add(line.substr(text_from), false);
}

// A heading's id: its letters and digits in small letters, each run of other characters a "-";
// an apostrophe is left out, so that "Zelvane's" stays one word.
std::string id_of(std::string_view heading) {
    std::string id;
    for (const char c : heading) {
        if (c == '\'') continue;
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
            id.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        else if (!id.empty() && !id.ends_with('-'))
            id.push_back('-');
    }
    if (id.ends_with('-')) id.pop_back();
    return id.empty() ? "section" : id;
}

// A row's cells, split where two spaces or more stand between them; only a row of four such
// parts holds two pairs, and the rest of any other row is its description.
std::vector<Cell> cells_of(std::string_view line) {
    struct Part {
        std::size_t begin, end;
    };
    std::vector<Part> parts;
    for (std::size_t at = indentation_of(line); at < line.size();) {
        const std::size_t end = std::min(line.find("  ", at), line.size());
        parts.push_back({at, end});
        at = std::min(line.find_first_not_of(' ', end), line.size());
    }
    if (parts.size() > 2 && parts.size() != 4) parts = {parts.front(), {parts[1].begin, parts.back().end}};
    std::vector<Cell> cells;
    for (const Part& part : parts)
        cells.push_back({std::string(line.substr(part.begin, part.end - part.begin)),
                         utf8::columns(line.substr(0, part.begin))});
    return cells;
}

// Reads the lines one block at a time, keeping track of the passage they stand in.
class Parser {
   public:
    explicit Parser(std::string_view document) : lines_(lines_of(document)) {}

    Document read() && {
        while (at_ < lines_.size()) read_block();
        return std::move(document_);
    }

   private:
    void read_block() {
        const std::string& line = lines_[at_];
        if (is_blank(line)) {
            add(Kind::blank, 1);
        } else if (is_mark(line)) {
            read_mark(line);
        } else if (is_underline(line)) {
            add(Kind::underline, 1);
        } else if (indentation_of(line) == 0 && at_ + 1 < lines_.size() && is_underline(lines_[at_ + 1])) {
            read_heading();
        } else if (indentation_of(line) == 0) {
            read_prose(is_item(line));
        } else if (indentation_of(line) == 2) {
            last_row_cells_ = cells_of(line);
            add(Kind::row, 1).cells = last_row_cells_;
            add_line_as_pieces();
        } else if (goes_on_a_row(line)) {
            add(Kind::row_goes_on, 1).cells = {{std::string(trimmed(line)), indentation_of(line)}};
            add_line_as_pieces();
        } else {
            add(Kind::example, 1);
            add_line_as_pieces();
        }
    }

    void read_heading() {
        open_ = Reader::any;
        const bool title = at_ == 0 && lines_[1].starts_with('=');
        Block& heading = add(title ? Kind::title : Kind::heading, 2);
        heading.pieces.push_back({heading.lines.front()});
        heading.id = unique_id(id_of(heading.lines.front()));
    }

    // A paragraph, or an item with the lines set in by two beneath it.
    void read_prose(bool item) {
        std::size_t count = 1;
        while (at_ + count < lines_.size() && goes_on(item, at_ + count)) ++count;
        Block& block = add(item ? Kind::item : Kind::paragraph, count);
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
            if (i > 0) append_pieces(" ", block.pieces);
            append_pieces(std::string_view(block.lines[i]).substr(item ? 2 : 0), block.pieces);
        }
    }

    bool goes_on(bool item, std::size_t line) const {
        const std::string& next = lines_[line];
        if (is_blank(next)) return false;
        if (item) return indentation_of(next) == 2;
        return indentation_of(next) == 0 && !is_item(next) && !is_underline(next) && !is_mark(next) &&
               !(line + 1 < lines_.size() && is_underline(lines_[line + 1]));
    }

    // A line set in to a description's column, right after the row, goes on with the description.
    bool goes_on_a_row(std::string_view line) const {
        if (document_.blocks.empty()) return false;
        const Block& last = document_.blocks.back();
        if (last.kind != Kind::row && last.kind != Kind::row_goes_on) return false;
        // Only a description's cell, the second or the fourth, goes on.
        for (std::size_t cell = 1; cell < last_row_cells_.size(); cell += 2)
            if (last_row_cells_[cell].column == indentation_of(line)) return true;
        return false;
    }

    void read_mark(const std::string& line) {
        if (line == passage_end) return read_passage_end();
        if (open_ != Reader::any) return add_as_text();
        open_ = line == at_a_terminal ? Reader::terminal : Reader::page;
        add(Kind::passage_start, 1);
        add_line_as_pieces();
    }

    void read_passage_end() {
        if (open_ == Reader::any) return add_as_text();
        add(Kind::passage_end, 1);
        add_line_as_pieces();
        open_ = Reader::any;
    }

    // A mark line out of place stands as a paragraph of its own.
    void add_as_text() {
        add(Kind::paragraph, 1);
        add_line_as_pieces();
    }

    void add_line_as_pieces() {
        Block& block = document_.blocks.back();
        block.pieces.push_back({block.lines.front()});
    }

    Block& add(Kind kind, std::size_t count) {
        Block& block = document_.blocks.emplace_back();
        block.kind = kind;
        block.reader = open_;
        block.lines.assign(lines_.begin() + static_cast<std::ptrdiff_t>(at_),
                           lines_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return block;
    }

    std::string unique_id(const std::string& id) {
        std::string unique = id;
        for (int n = 2; std::find(ids_.begin(), ids_.end(), unique) != ids_.end(); ++n)
            unique = id + "-" + std::to_string(n);
        ids_.push_back(unique);
        return unique;
    }

    const std::vector<std::string> lines_;
    std::size_t at_ = 0;
    Document document_;
    Reader open_ = Reader::any;
    std::vector<Cell> last_row_cells_;
    std::vector<std::string> ids_;
};

}  // namespace

Document parse(std::string_view document) {
    const std::string shown = as_shown(document);
    Document read = Parser(shown).read();
    read.ends_with_line_break = shown.ends_with('\n');
    return read;
}

}  // namespace zelvane::document
