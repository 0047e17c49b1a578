/*
 * Wraps text at spaces by holding back the current word, and the spaces before it, until a space,
 * a newline or another call shows where the word ends. put collects characters, and place_word
 * then picks the same row, a new row or a cut at the edge. The held word, the pending spaces and
 * the cursor's column last between calls, so a word may arrive in pieces.
 */
#include "layout/line_wrapper.h"

#include <algorithm>
#include <utility>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {

void LineWrapper::put(std::string_view text, std::size_t width, std::string& out) {
    if (width == 0) {
        finish(width, out);
        out.append(text);
        const std::size_t last_break = text.rfind('\n');
        if (last_break != std::string_view::npos) column_ = 0;
        return;
    }
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Decoded d = utf8::decode(text, at);
        const std::string_view bytes = text.substr(at, d.size);
        at += d.size;
        if (d.code == '\n') {
            place_word(width, out);
            // Spaces that would spill onto the next line would show there as an empty one.
            out.append(std::min(spaces_, width - column_), ' ');
            out.push_back('\n');
            column_ = spaces_ = 0;
        } else if (d.code == ' ') {
            place_word(width, out);
            ++spaces_;
        } else {
            word_.append(bytes);
            word_columns_ += static_cast<std::size_t>(unicode::columns(d.code));
        }
    }
}

void LineWrapper::put_unbroken(std::string_view text, std::size_t width, std::string& out) {
    place_word(width, out);
    // place_word leaves the spaces pending when no word is held, so trailing spaces are written
    // here, ahead of the text, and counted with it.
    std::string unbroken(std::exchange(spaces_, 0), ' ');
    unbroken.append(text);
    if (width == 0)
        out.append(unbroken);
    else
        append_as_cut(unbroken, width, out);
}

void LineWrapper::finish(std::size_t width, std::string& out) { put_unbroken("", width, out); }

void LineWrapper::place_word(std::size_t width, std::string& out) {
    if (word_.empty()) return;
    // With width 10, column 4 and one space, a 5-column word just fills the row; a 6-column one
    // starts a new row and its space is dropped.
    if (width == 0 || column_ + spaces_ + word_columns_ <= width) {
        out.append(spaces_, ' ').append(word_);
        column_ += spaces_ + word_columns_;
    } else if (column_ > 0 && word_columns_ <= width) {
        out.push_back('\n');
        out.append(word_);
        column_ = word_columns_;
    } else {
        // Too long for any line: the terminal cuts it wherever its edge falls.
        append_as_cut(std::string(spaces_, ' ') + word_, width, out);
    }
    spaces_ = word_columns_ = 0;
    word_.clear();
}

// Appends `text` unbroken, following the column as the terminal moves on to its next line.
void LineWrapper::append_as_cut(std::string_view text, std::size_t width, std::string& out) {
    out.append(text);
    utf8::for_each(text, [&](utf8::Decoded d) {
        const auto columns = static_cast<std::size_t>(unicode::columns(d.code));
        // A two-column character at column 9 of 10 does not fit, so it moves whole to the next row
        // and leaves the column at 2.
        if (column_ + columns > width) column_ = 0;
        column_ += columns;
    });
}

}  // namespace zelvane
