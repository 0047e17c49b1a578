#pragma once
// Character properties taken from the Unicode Character Database; the tables are generated.

#include <span>
#include <string_view>

namespace zelvane::unicode {

struct Range {
    char32_t first;
    char32_t last;
};

// Consecutive decimal digits: `first` has the value `value`, the next one value + 1, and so on.
struct DigitRun {
    char32_t first;
    char32_t last;
    int value;
};

extern const std::string_view version;
// From U+0080 up: the characters written escaped in literal notation.
extern const std::span<const Range> unprintable;
// From U+0080 up: the characters that count as white space around a number.
extern const std::span<const Range> spaces;
extern const std::span<const DigitRun> digits;
// Drawn over the character before them, or not at all.
extern const std::span<const Range> zero_width;
// Two columns wide at a terminal.
extern const std::span<const Range> wide;

[[nodiscard]] bool is_printable_beyond_ascii(char32_t c) noexcept;
[[nodiscard]] bool is_space(char32_t c) noexcept;
[[nodiscard]] int digit_value_beyond_ascii(char32_t c) noexcept;
[[nodiscard]] int columns_beyond_ascii(char32_t c) noexcept;

// The columns that `c` takes at a terminal: two for a wide character, none for a mark, which
// goes over the character before it, or for a control character.
[[nodiscard]] inline int columns(char32_t c) noexcept {
    if (c < 0x80) return c >= 0x20 && c < 0x7f ? 1 : 0;
    return columns_beyond_ascii(c);
}

// Tab typed on a line indents to the next multiple of four columns, as Python's own prompt does.
// (A tab inside a lesson document is another matter: a pager shows it to a multiple of eight.)
inline constexpr int tab_stop = 4;
// The spaces that Tab gives with the cursor at `column` of the line.
[[nodiscard]] constexpr int spaces_to_tab_stop(int column) noexcept { return tab_stop - column % tab_stop; }
// The spaces that Tab gives after `typed`, each of whose characters takes the columns that
// `columns_of` gives it: as the line editor at hand draws it.
template <typename Character, typename ColumnsOf>
[[nodiscard]] int spaces_for_tab_after(std::basic_string_view<Character> typed, ColumnsOf columns_of) {
    int column = 0;
    for (const Character c : typed) column += columns_of(c);
    return spaces_to_tab_stop(column);
}

[[nodiscard]] inline bool is_printable(char32_t c) noexcept {
    return c < 0x80 ? c >= 0x20 && c < 0x7f : is_printable_beyond_ascii(c);
}

// The decimal digit value of `c`, or -1 when it is not a decimal digit.
[[nodiscard]] inline int digit_value(char32_t c) noexcept {
    if (c < 0x80) return c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1;
    return digit_value_beyond_ascii(c);
}

}  // namespace zelvane::unicode
