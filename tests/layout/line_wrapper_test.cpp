// Text broken into lines at spaces for a terminal of a given width.
#include "layout/line_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/unicode.h"

namespace {

using zelvane::LineWrapper;

// What `pieces`, written one after another, become at `width` columns before the program waits.
std::string wrapped(const std::vector<std::string>& pieces, std::size_t width) {
    // One wrapper takes all the pieces, so a word or a column count left over from one put carries
    // into the next. With "one tw" and "o three" at width 6, "one tw" alone would fit, but "one
    // two" needs 7 columns, so the break has to come before "tw".
    LineWrapper wrapper;
    std::string out;
    for (const std::string& piece : pieces) wrapper.put(piece, width, out);
    wrapper.finish(width, out);
    return out;
}

TEST(LineWrapper, BreaksAtSpacesAsTheTerminalIsWide) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        // Zero stands for an unknown width and turns wrapping off.
        std::size_t width;
        // The exact bytes written, not the rows seen: "ab abcdefghij" at width 4 gets no line
        // break, since the terminal cuts the long word itself. In "abcd   \nx" at width 5 one
        // space fills the last column and the other two are dropped.
        std::string shown;
    };
    // clang-format off
    const Case cases[] = {
        {"a word that would cross the edge starts the next line, the space before it dropped",
         {"one two three"}, 8, "one two\nthree"},
        {"a line exactly as wide, with its own break, adds no empty line",
         {"one two\n", "three"}, 7, "one two\nthree"},
        {"the program's own line breaks stay", {"a\n\nb\n"}, 20, "a\n\nb\n"},
        {"leading spaces of a line stay", {"  indented line"}, 10, "  indented\nline"},
        {"spaces that do not fit before a line break are dropped", {"abcd   \nx"}, 5, "abcd \nx"},
        {"a word longer than the width is cut where the edge falls", {"ab abcdefghij"}, 4, "ab abcdefghij"},
        {"a word split between two writes stays whole", {"one tw", "o three"}, 6, "one\ntwo\nthree"},
        {"wide characters take two columns", {"\xe4\xb8\xad\xe6\x96\x87 \xe4\xb8\xad"}, 5,
         "\xe4\xb8\xad\xe6\x96\x87\n\xe4\xb8\xad"},
        {"a combining mark takes none", {"e\xcc\x81" "e\xcc\x81" "e\xcc\x81 ab"}, 6, "e\xcc\x81" "e\xcc\x81" "e\xcc\x81 ab"},
        {"an unknown width wraps nothing", {"one two three\n"}, 0, "one two three\n"},
        {"trailing spaces of a prompt are kept for the typing after them", {" Selection:  "}, 80, " Selection:  "},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(wrapped(c.pieces, c.width), c.shown) << c.name;
}

// A line of code is never broken at its spaces: past the width the terminal wraps it, and what
// follows goes on from the column where the terminal left the cursor.
TEST(LineWrapper, LeavesALineOfCodeWhole) {
    struct Case {
        const char* name;
        std::string before;
        std::string code;
        std::string after;
        std::size_t width;
        std::string shown;
    };
    // In the third case the 10 columns of code wrap at 8 and leave the cursor in column 2. " x yz"
    // brings it to 7, and " abc" would reach 11, so a line break replaces that space.
    const Case cases[] = {
        {"wider than the terminal", "", "print('a b' + 'c d')", "\n", 8, "print('a b' + 'c d')\n"},
        {"after words on its row, with the space between", "Look: ", "a + b", "\n", 8, "Look: a + b\n"},
        {"text after it, counted from where the terminal wrapped", "", "abcdefghij", " x yz abc", 8,
         "abcdefghij x yz\nabc"},
        {"an unknown width", "x ", "a = 1", "\n", 0, "x a = 1\n"},
    };
    for (const Case& c : cases) {
        LineWrapper wrapper;
        std::string out;
        wrapper.put(c.before, c.width, out);
        // The same wrapper goes on through all three calls: the space that ends `before` must come
        // out ahead of the code, and `after` is counted from where the code ended.
        wrapper.put_unbroken(c.code, c.width, out);
        wrapper.put(c.after, c.width, out);
        wrapper.finish(c.width, out);
        EXPECT_EQ(out, c.shown) << c.name;
    }
}

// "defg h" is exactly 6 columns wide, so it fits only when counted from column 0; counted on from
// "abc" it would reach 9.
TEST(LineWrapper, CountsAfreshOnceTheCursorIsAtTheStartOfALine) {
    LineWrapper wrapper;
    std::string out;
    wrapper.put("abc", 6, out);
    wrapper.finish(6, out);
    wrapper.line_started_afresh();  // a line was read after the prompt "abc"
    wrapper.put("defg h", 6, out);
    wrapper.finish(6, out);
    // The restart resets the count but writes nothing, so no line break stands between the two
    // texts.
    EXPECT_EQ(out, "abcdefg h");
}

TEST(TerminalColumns, WideTwoMarksAndControlsNone) {
    using zelvane::unicode::columns;
    EXPECT_EQ(columns(U'a'), 1);
    EXPECT_EQ(columns(U'\u00e9'), 1);
    EXPECT_EQ(columns(U'\u4e2d'), 2);
    EXPECT_EQ(columns(U'\U0001f600'), 2);
    EXPECT_EQ(columns(U'\u0301'), 0);
    EXPECT_EQ(columns(U'\u200b'), 0);
    // The soft hyphen takes a column, unlike the zero width space above.
    EXPECT_EQ(columns(U'\u00ad'), 1);
    EXPECT_EQ(columns(U'\n'), 0);
    // A control character beyond ASCII counts as none too.
    EXPECT_EQ(columns(U'\u0085'), 0);
}

}  // namespace
