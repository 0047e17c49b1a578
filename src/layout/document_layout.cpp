#include "layout/document_layout.h"

#include <algorithm>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

constexpr std::size_t continuation_depth = 4;
constexpr std::size_t tab_stop = 8;

// `document` as less shows it: CRLF line ends read as LF ones, and each tab as the spaces up to
// the next multiple of 8 columns.
std::string as_shown(std::string_view document) {
    std::string shown;
    shown.reserve(document.size());
    std::size_t column = 0;
    utf8::for_each(document, [&](utf8::Decoded d) {
        if (d.code == '\t') {
            shown.append(tab_stop - column % tab_stop, ' ');
            column += tab_stop - column % tab_stop;
            return;
        }
        if (d.code == '\n' && shown.ends_with('\r')) shown.pop_back();
        column = d.code == '\n' ? 0 : column + static_cast<std::size_t>(unicode::columns(d.code));
        utf8::append(shown, d.code);
    });
    if (shown.ends_with('\r')) shown.pop_back();
    return shown;
}

// A title's line of = or - beneath it.
bool is_underline(std::string_view line) {
    return !line.empty() && (line.find_first_not_of('=') == std::string_view::npos ||
                             line.find_first_not_of('-') == std::string_view::npos);
}

// A line of text broken into lines of at most `width` columns, each after the first set in by
// `continuation` columns.
class LineBreaker {
   public:
    LineBreaker(std::size_t width, std::size_t continuation, std::string& out)
        : width_(width), continuation_(continuation), out_(out) {}

    // Places `word` after `gap` spaces, on a new line where it would not fit on this one.
    void place(std::size_t gap, std::string_view word) {
        const std::size_t word_columns = utf8::columns(word);
        if (!has_word_) {
            set_in(gap, word_columns);
        } else if (column_ + gap + word_columns > width_) {
            out_.push_back('\n');
            column_ = 0;
            set_in(continuation_, word_columns);
        } else {
            out_.append(gap, ' ');
            column_ += gap;
        }
        if (column_ + word_columns <= width_) {
            out_.append(word);
            column_ += word_columns;
        } else {
            cut(word);
        }
        has_word_ = true;
    }

   private:
    // Sets a line's first word in by `depth`, or as much less as it takes for the word to fit:
    // the text is kept where its indentation leaves no room, at column 0 if it must.
    void set_in(std::size_t depth, std::size_t word_columns) {
        if (depth + word_columns > width_) depth = word_columns < width_ ? width_ - word_columns : 0;
        out_.append(depth, ' ');
        column_ = depth;
    }

    void new_line() {
        out_.push_back('\n');
        out_.append(continuation_, ' ');
        column_ = continuation_;
    }

    // A word wider than any line goes on at the next line where this one ends.
    void cut(std::string_view word) {
        for (std::size_t at = 0; at < word.size();) {
            const utf8::Decoded d = utf8::decode(word, at);
            const auto columns = static_cast<std::size_t>(unicode::columns(d.code));
            if (column_ + columns > width_ && column_ > continuation_) new_line();
            out_.append(word.substr(at, d.size));
            column_ += columns;
            at += d.size;
        }
    }

    const std::size_t width_;
    const std::size_t continuation_;
    std::string& out_;
    std::size_t column_ = 0;
    bool has_word_ = false;
};

// Breaks `text`, one line, at its spaces; a continuation so deep that little room would be left
// is made shallower.
void fill(std::string_view text, std::size_t width, std::size_t continuation, std::string& out) {
    LineBreaker breaker(width, std::min(continuation, width / 2), out);
    std::size_t gap = std::min(text.find_first_not_of(' '), text.size());
    for (std::size_t at = gap; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        breaker.place(gap, text.substr(at, end - at));
        at = std::min(text.find_first_not_of(' ', end), text.size());
        gap = at - end;
    }
}

std::size_t indentation_of(std::string_view line) {
    return std::min(line.find_first_not_of(' '), line.size());
}

bool is_list_item(std::string_view line) { return line.starts_with("- "); }

// The document's lines, read as blocks: a paragraph of prose, a list item with the lines set in
// beneath it, or one indented line of an example or a table.
class Blocks {
   public:
    explicit Blocks(std::string_view document) : rest_(document) {}

    bool done() const { return rest_.empty(); }

    // The next block's lines, each with its line break where it has one.
    std::string_view next() {
        const std::string_view start = rest_;
        const std::string_view first = take_line();
        if (first.empty() || is_underline(first) || indentation_of(first) > 0 || is_underline(peek_line()))
            return block_of(start);
        const bool item = is_list_item(first);
        while (!rest_.empty()) {
            const std::string_view line = peek_line();
            const bool goes_on = item ? line.starts_with("  ") && indentation_of(line) == 2
                                      : !line.empty() && indentation_of(line) == 0 && !is_list_item(line) &&
                                            !is_underline(line) && !is_underline(line_after(line));
            if (!goes_on) break;
            take_line();
        }
        return block_of(start);
    }

   private:
    std::string_view peek_line() const { return rest_.substr(0, rest_.find('\n')); }
    std::string_view line_after(std::string_view line) const {
        const std::string_view after = rest_.substr(std::min(line.size() + 1, rest_.size()));
        return after.substr(0, after.find('\n'));
    }
    std::string_view take_line() {
        const std::string_view line = peek_line();
        rest_.remove_prefix(std::min(line.size() + 1, rest_.size()));
        return line;
    }
    std::string_view block_of(std::string_view start) const {
        return start.substr(0, start.size() - rest_.size());
    }

    std::string_view rest_;
};

bool fits(std::string_view block, std::size_t width) {
    for (std::size_t at = 0; at < block.size();) {
        const std::size_t end = std::min(block.find('\n', at), block.size());
        if (utf8::columns(block.substr(at, end - at)) > width) return false;
        at = end + 1;
    }
    return true;
}

void lay_out_block(std::string_view block, std::size_t width, std::string& out) {
    const bool line_break = block.ends_with('\n');
    if (line_break) block.remove_suffix(1);
    if (fits(block, width)) {
        out.append(block);
    } else if (is_underline(block)) {
        out.append(block.substr(0, width));
    } else if (indentation_of(block) > 0) {
        fill(block, width, indentation_of(block) + continuation_depth, out);
    } else {
        // The lines of a paragraph or a list item are filled anew, as one.
        std::string joined;
        for (std::size_t at = 0; at < block.size();) {
            const std::size_t end = std::min(block.find('\n', at), block.size());
            const std::string_view line = block.substr(at, end - at);
            if (!joined.empty()) joined.push_back(' ');
            joined.append(at == 0 ? line : line.substr(indentation_of(line)));
            at = end + 1;
        }
        fill(joined, width, is_list_item(block) ? 2 : 0, out);
    }
    if (line_break) out.push_back('\n');
}

}  // namespace

std::string lay_out_document(std::string_view document, std::size_t width) {
    if (width == 0) return std::string(document);
    std::string shown;
    if (document.find_first_of("\r\t") != std::string_view::npos) document = shown = as_shown(document);
    std::string out;
    out.reserve(document.size() + document.size() / 8);
    for (Blocks blocks(document); !blocks.done();) lay_out_block(blocks.next(), width, out);
    return out;
}

}  // namespace zelvane
