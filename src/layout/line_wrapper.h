#pragma once
// Text for a terminal, with its lines broken at spaces rather than mid-word at the terminal's
// edge. Columns are counted as the terminal counts them: two for a wide character, none for a
// mark drawn over the one before it.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvane {

class LineWrapper {
   public:
    // Appends `text` to `out` as it is to be shown `width` columns wide; 0 leaves it unwrapped.
    // The last word may be held back, since the next text may go on with it.
    void put(std::string_view text, std::size_t width, std::string& out);
    // The same for `text` within one line, which is never broken at its spaces: where it does not
    // fit, the terminal wraps it at its edge.
    void put_unbroken(std::string_view text, std::size_t width, std::string& out);
    // Appends what is held back, as the program is about to wait.
    void finish(std::size_t width, std::string& out);
    // The cursor stands at the start of a line that the text did not begin: after a line was
    // read, the screen was cleared or a pager ended.
    void line_started_afresh() noexcept { column_ = 0; }

   private:
    void place_word(std::size_t width, std::string& out);
    void append_as_cut(std::string_view text, std::size_t width, std::string& out);

    std::size_t column_ = 0;  // up to the width, where the terminal wraps before the next character
    std::size_t spaces_ = 0;  // spaces after the last word placed
    std::string word_;
    std::size_t word_columns_ = 0;
};

}  // namespace zelvane
