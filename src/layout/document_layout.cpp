#include "layout/document_layout.h"

#include <algorithm>
#include <optional>

#include "layout/document_blocks.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

using document::Block;
using document::Kind;

constexpr std::size_t continuation_depth = 4;

// A word of a block, with the spaces before it and the column it starts at in the document.
struct Word {
    std::size_t gap = 0;
    std::string text;
    std::size_t column = 0;
};

// The block's words, split at spaces; a piece of inline code, with its backticks and the
// characters that touch it, is one word.
std::vector<Word> words_of(const std::vector<document::Piece>& pieces) {
    std::vector<Word> words;
    Word word;
    std::size_t column = 0;
    const auto add = [&](std::string_view text) {
        if (word.text.empty()) word.column = column;
        word.text.append(text);
        column += utf8::columns(text);
    };
    for (const document::Piece& piece : pieces) {
        if (piece.code) {
            add("`" + piece.text + "`");
            continue;
        }
        for (std::size_t at = 0; at < piece.text.size();) {
            const std::size_t size = utf8::decode(piece.text, at).size;
            if (piece.text[at] != ' ') {
                add(std::string_view(piece.text).substr(at, size));
            } else if (word.text.empty()) {
                ++word.gap;
                ++column;
            } else {
                words.push_back(std::move(word));
                word = {1, "", 0};
                ++column;
            }
            at += size;
        }
    }
    if (!word.text.empty()) words.push_back(std::move(word));
    return words;
}

// Words placed on lines of at most `width` columns, on the next line where they do not fit,
// each line after the first set in by the continuation's depth. A depth so deep that little room
// would be left, more than half the width, is made shallower.
class LineBreaker {
   public:
    LineBreaker(std::size_t width, std::size_t continuation, std::string& out)
        : width_(width), continuation_(shallow(continuation)), out_(out) {}

    // The column at which `word` would start.
    std::size_t start_of(const Word& word) const { return start_for(word).column; }
    // Whether `columns` more, spaces included, still fit on this line.
    bool fits(std::size_t columns) const { return column_ + columns <= width_; }
    // The next word starts a new line, set in by `depth`.
    void break_before_next(std::size_t depth) { forced_depth_ = depth; }
    // The lines after the next word go on beneath its start.
    void hang_next() { hang_ = true; }
    std::size_t continuation() const { return continuation_; }

    void place(const Word& word) {
        const Start start = start_for(word);
        if (start.new_line) {
            out_.push_back('\n');
            column_ = 0;
        }
        out_.append(start.column - column_, ' ');
        column_ = start.column;
        forced_depth_.reset();
        if (hang_) continuation_ = shallow(start.column);
        hang_ = false;
        const std::size_t word_columns = utf8::columns(word.text);
        if (column_ + word_columns <= width_) {
            out_.append(word.text);
            column_ += word_columns;
        } else {
            cut(word.text);
        }
        has_word_ = true;
    }

   private:
    struct Start {
        bool new_line;
        std::size_t column;
    };

    Start start_for(const Word& word) const {
        const std::size_t word_columns = utf8::columns(word.text);
        if (!has_word_) return {false, set_in(word.gap, word_columns)};
        if (forced_depth_) return {true, set_in(*forced_depth_, word_columns)};
        if (column_ + word.gap + word_columns > width_) return {true, set_in(continuation_, word_columns)};
        return {false, column_ + word.gap};
    }

    // A line's first word is set in by `depth`, or as much less as it takes for the word to fit:
    // the text is kept where its indentation leaves no room, at column 0 if it must.
    std::size_t set_in(std::size_t depth, std::size_t word_columns) const {
        if (depth + word_columns <= width_) return depth;
        return word_columns < width_ ? width_ - word_columns : 0;
    }

    std::size_t shallow(std::size_t depth) const { return std::min(depth, width_ / 2); }

    // A word wider than any line goes on at the next line where this one ends, at column 0 where a
    // wide character would not fit at the continuation's depth.
    void cut(std::string_view word) {
        for (std::size_t at = 0; at < word.size();) {
            const utf8::Decoded d = utf8::decode(word, at);
            const auto columns = static_cast<std::size_t>(unicode::columns(d.code));
            const std::size_t depth = continuation_ + columns <= width_ ? continuation_ : 0;
            if (column_ + columns > width_ && column_ > depth) {
                out_.push_back('\n');
                out_.append(depth, ' ');
                column_ = depth;
            }
            out_.append(word.substr(at, d.size));
            column_ += columns;
            at += d.size;
        }
    }

    const std::size_t width_;
    std::size_t continuation_;
    std::string& out_;
    std::size_t column_ = 0;
    bool has_word_ = false;
    std::optional<std::size_t> forced_depth_;
    bool hang_ = false;
};

void fill(const std::vector<Word>& words, std::size_t width, std::size_t continuation, std::string& out) {
    LineBreaker breaker(width, continuation, out);
    for (const Word& word : words) breaker.place(word);
}

// Where an example's comment starts: a # outside quotes, after a space and after code.
std::optional<std::size_t> comment_column(std::string_view line) {
    char quote = 0;
    const std::size_t code = line.find_first_not_of(' ');
    for (std::size_t at = code; at < line.size(); ++at) {
        const char c = line[at];
        if (quote != 0) {
            if (c == '\\')
                ++at;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' && at > code && line[at - 1] == ' ') {
            return utf8::columns(line.substr(0, at));
        }
    }
    return std::nullopt;
}

// An end-of-line comment that must be broken goes on beneath its own start, the first word after
// its #, not where the example's code would; where that is more than half the width in, the
// comment begins a line of its own.
void fill_example(const Block& block, std::size_t width, std::string& out) {
    const std::vector<Word> words = words_of(block.pieces);
    const std::optional<std::size_t> comment = comment_column(block.lines.front());
    LineBreaker breaker(width, words.front().gap + continuation_depth, out);
    std::size_t hang_at = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].column == comment) {
            hang_at = words[i].text == "#" && i + 1 < words.size() ? i + 1 : i;
            const std::size_t beneath = breaker.start_of(words[i]) + words[hang_at].column - words[i].column;
            if (beneath > width / 2) breaker.break_before_next(breaker.continuation());
        }
        if (i == hang_at) breaker.hang_next();
        breaker.place(words[i]);
    }
}

// A row's description goes on beneath the description; where the row holds two pairs, the second
// goes on the next line, set in as a row of its own, when it does not fit whole beside the first.
void fill_row(const Block& block, std::size_t width, std::string& out) {
    const std::vector<Word> words = words_of(block.pieces);
    const std::vector<document::Cell>& cells = block.cells;
    const std::size_t indentation = cells.front().column;
    LineBreaker breaker(width, indentation + continuation_depth, out);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto starts_cell = [&](std::size_t cell) {
            return cells.size() > cell && words[i].column == cells[cell].column;
        };
        if (starts_cell(2)) {
            std::size_t pair = 0;
            for (std::size_t k = i; k < words.size(); ++k)
                pair += words[k].gap + utf8::columns(words[k].text);
            if (!breaker.fits(pair)) breaker.break_before_next(indentation);
        }
        if (starts_cell(1) || starts_cell(3)) breaker.hang_next();
        breaker.place(words[i]);
    }
}

bool fits(const std::vector<std::string>& lines, std::size_t width) {
    return width == 0 || std::all_of(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return utf8::columns(line) <= width; });
}

void append_lines(const std::vector<std::string>& lines, std::string& out) {
    for (const std::string& line : lines) out.append(line).push_back('\n');
    out.pop_back();
}

void lay_out_heading(const Block& block, std::size_t width, std::string& out) {
    const std::string& underline = block.lines.back();
    if (fits({block.lines.front()}, width))
        out.append(block.lines.front());
    else
        fill(words_of(block.pieces), width, 0, out);
    out.push_back('\n');
    out.append(underline.substr(0, width));
}

void lay_out_block(const Block& block, std::size_t width, std::string& out) {
    if (fits(block.lines, width)) return append_lines(block.lines, out);
    switch (block.kind) {
        case Kind::title:
        case Kind::heading: return lay_out_heading(block, width, out);
        case Kind::underline: out.append(block.lines.front().substr(0, width)); return;
        case Kind::item: {
            std::vector<Word> words = words_of(block.pieces);
            if (!words.empty()) ++words.front().gap;
            words.insert(words.begin(), Word{0, "-", 0});
            return fill(words, width, 2, out);
        }
        case Kind::row: return fill_row(block, width, out);
        case Kind::row_goes_on: return fill(words_of(block.pieces), width, block.cells.front().column, out);
        case Kind::example: return fill_example(block, width, out);
        default: return fill(words_of(block.pieces), width, 0, out);
    }
}

}  // namespace

std::string lay_out_document(std::string_view text, std::size_t width) {
    const document::Document read = document::parse(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // A page's passage is left out with the blank line after it, so that one stays where it was.
    bool after_left_out = false;
    bool last_shown = false;
    for (const Block& block : read.blocks) {
        const bool left_out =
            block.reader == document::Reader::page || (after_left_out && block.kind == Kind::blank);
        after_left_out = block.reader == document::Reader::page && block.kind == Kind::passage_end;
        last_shown = !left_out;
        if (left_out) continue;
        lay_out_block(block, width, out);
        out.push_back('\n');
    }
    if (last_shown && !read.ends_with_line_break) out.pop_back();
    return out;
}

}  // namespace zelvane
