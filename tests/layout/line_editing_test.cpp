#include "layout/line_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

// The little of a VT terminal that the editor uses: text with the terminal's own wrapping (a
// wide character that does not fit goes to the next row; after the last column the cursor waits
// there until the next character), CR, LF, cursor up/down/forward, and erase to the end of the
// screen. Anything else fails the test.
class Screen {
   public:
    explicit Screen(std::size_t width) : width_(width), rows_(1) {}

    void show(std::string_view bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            if (bytes[at] == '\x1b') {
                at = escape(bytes, at);
                continue;
            }
            const utf8::Decoded d = utf8::decode(bytes, at);
            at += d.size;
            if (d.code == '\r') {
                column_ = 0;
            } else if (d.code == '\n') {
                down(1);
            } else {
                put(std::string(bytes.substr(at - d.size, d.size)), unicode::columns(d.code));
            }
        }
    }

    // The row's text, without the blanks after it.
    [[nodiscard]] std::string row(std::size_t index) const {
        if (index >= rows_.size()) return {};
        std::string text;
        for (const std::string& cell : rows_[index]) text += cell;
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    [[nodiscard]] std::size_t cursor_row() const { return row_; }
    // The column where the next character goes; the width while a full row waits to wrap.
    [[nodiscard]] std::size_t cursor_column() const { return column_; }

   private:
    std::size_t escape(std::string_view bytes, std::size_t at) {
        EXPECT_EQ(bytes.substr(at, 2), "\x1b[");
        std::size_t end = at + 2;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
        const std::string count_text(bytes.substr(at + 2, end - at - 2));
        const std::size_t count = count_text.empty() ? 1 : std::stoul(count_text);
        switch (end < bytes.size() ? bytes[end] : '\0') {
            case 'A': row_ -= std::min(count, row_), column_ = std::min(column_, width_ - 1); break;
            case 'B': down(count); break;
            case 'C': column_ = std::min(column_ + count, width_ - 1); break;
            case 'J':
                rows_[row_].resize(std::min(column_, rows_[row_].size()));
                rows_.resize(row_ + 1);
                break;
            default: ADD_FAILURE() << "unexpected sequence " << bytes.substr(at, end + 1 - at);
        }
        return end + 1;
    }

    void down(std::size_t count) {
        row_ += count;
        if (rows_.size() <= row_) rows_.resize(row_ + 1);
        column_ = std::min(column_, width_ - 1);
    }

    void put(const std::string& character, int columns) {
        if (columns == 0) {
            rows_[row_].back() += character;
            return;
        }
        if (column_ + static_cast<std::size_t>(columns) > width_) {
            column_ = 0;
            down(1);
            column_ = 0;
        }
        std::vector<std::string>& cells = rows_[row_];
        if (cells.size() < column_ + columns) cells.resize(column_ + columns, " ");
        cells[column_] = character;
        if (columns == 2) cells[column_ + 1].clear();
        column_ += static_cast<std::size_t>(columns);
    }

    std::size_t width_;
    std::vector<std::vector<std::string>> rows_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
};

// One line typed at a prompt, the keys given in one piece or a byte at a time.
struct Typed {
    LineEditing::State state;
    std::string line;
};

Typed type_line(LineEditing& editing, std::string_view keys, bool byte_by_byte,
                std::string_view prompt = "> ") {
    std::string draw;
    editing.start(prompt, 80, draw);
    std::size_t at = 0;
    while (at < keys.size() && editing.state() == LineEditing::State::editing) {
        const std::string_view piece = keys.substr(at, byte_by_byte ? 1 : std::string_view::npos);
        const std::size_t taken = editing.take(piece, 80, draw);
        EXPECT_TRUE(taken == piece.size() || editing.state() != LineEditing::State::editing);
        at += taken;
    }
    if (editing.state() == LineEditing::State::editing) editing.input_ended(80, draw);
    return {editing.state(), editing.state() == LineEditing::State::entered ? editing.line() : ""};
}

struct KeysCase {
    const char* what;
    std::string_view keys;
    std::string_view line;
};

// Named by what the case types, so that the test's names stay the same from build to build.
void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.what; }

class Keys : public testing::TestWithParam<KeysCase> {};

// Each case is typed in one piece, as a paste comes, and a byte at a time, as keys whose
// sequences are cut between two reads come.
TEST_P(Keys, GiveTheLine) {
    for (const bool byte_by_byte : {false, true}) {
        LineEditing editing;
        const Typed typed = type_line(editing, GetParam().keys, byte_by_byte);
        EXPECT_EQ(typed.state, LineEditing::State::entered)
            << (byte_by_byte ? "a byte at a time" : "in one piece");
        EXPECT_EQ(typed.line, GetParam().line) << (byte_by_byte ? "a byte at a time" : "in one piece");
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineEditing, Keys,
    testing::Values(
        KeysCase{"text and Enter", "print(\"hi\")\r", "print(\"hi\")"},
        KeysCase{"line feed as Enter", "abc\n", "abc"},
        KeysCase{"spaces at either end stay", "  a  \r", "  a  "}, KeysCase{"an empty line", "\r", ""},
        KeysCase{"Left then an insert mends a typo", "prnt(1)\x1b[D\x1b[D\x1b[D\x1b[D\x1b[Di\r", "print(1)"},
        KeysCase{"Left and Right in application mode", "ac\x1bOD\x1bOC\x1bODb\r", "abc"},
        KeysCase{"Left stops at the start, Right at the end", "b\x1b[D\x1b[Da\x1b[C\x1b[C\x1b[Cc\r", "abc"},
        KeysCase{"Ctrl-B and Ctrl-F",
                 "ac\x02\x02\x06"
                 "b\r",
                 "abc"},
        KeysCase{"Home and End", "bc\x1b[Ha\x1b[Fd\r", "abcd"},
        KeysCase{"Home and End, other forms", "c\x1bOHb\x1b[1~a\x1b[7~_\x1bOFd\x1b[4~e\x1b[8~f\r", "_abcdef"},
        KeysCase{"Ctrl-A and Ctrl-E",
                 "b\x01"
                 "a\x05"
                 "c\r",
                 "abc"},
        KeysCase{"Backspace, as DEL and as Ctrl-H",
                 "abxy\x7f\x08"
                 "c\r",
                 "abc"},
        KeysCase{"Backspace at the start does nothing",
                 "\x7f"
                 "a\x01\x7f\r",
                 "a"},
        KeysCase{"Delete takes the character at the cursor", "abxc\x1b[D\x1b[D\x1b[3~\r", "abc"},
        KeysCase{"Delete at the end does nothing", "abc\x1b[3~\r", "abc"},
        KeysCase{"Ctrl-D in a line deletes as Delete does", "abxc\x02\x02\x04\r", "abc"},
        KeysCase{"Ctrl-K kills to the end", "abc = 5\x01\x06\x06\x06\x0b\r", "abc"},
        KeysCase{"Ctrl-U kills to the start", "junk abc\x02\x02\x02\x15\x05\r", "abc"},
        KeysCase{"Ctrl-W deletes the word before",
                 "a = five  \x17"
                 "5\r",
                 "a = 5"},
        KeysCase{"Tab at the start: four spaces", "\ta = 5\r", "    a = 5"},
        KeysCase{"Tab to the next multiple of four", "ab\tc\r", "ab  c"},
        KeysCase{"Tab after a full stop", "abcd\t.\r", "abcd    ."},
        KeysCase{"Tab counts a wide character as two columns", "\xe6\x97\xa5\t.\r", "\xe6\x97\xa5  ."},
        KeysCase{"Tab counts columns before the cursor only", "abcdef\x01\x06\t\r", "a   bcdef"},
        KeysCase{"Ctrl-C does nothing",
                 "ab\x03"
                 "c\r",
                 "abc"},
        KeysCase{"other control keys do nothing",
                 "a\x07\x0c\x1a"
                 "b\r",
                 "ab"},
        KeysCase{"an unknown sequence is dropped whole", "a\x1b[1;5Xb\x1b[15~c\r", "abc"},
        KeysCase{"Up and Down with modifiers still move", "ac\x1b[1;5Db\r", "abc"},
        KeysCase{"Escape O before a key that ends no sequence enters the O", "a\x1bO\rb\r", "aO"},
        KeysCase{"Escape O before a control key acts on the key",
                 "ab\x1bO\x02"
                 "c\r",
                 "abcO"},
        KeysCase{"Escape alone does nothing to the key after it",
                 "a\x1b"
                 "b\r",
                 "ab"},
        KeysCase{"characters beyond ASCII, whole", "h\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x90\xa2\r",
                 "h\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x90\xa2"},
        KeysCase{"Backspace takes a whole character",
                 "a\xe6\x97\xa5\x7f"
                 "b\r",
                 "ab"},
        KeysCase{"a byte that starts no character stays as typed",
                 "a\xff"
                 "b\xc3(\r",
                 "a\xff"
                 "b\xc3("},
        KeysCase{"a character cut off by the end of input stays as typed", "ab\xe6\x97", "ab\xe6\x97"},
        KeysCase{"a line without Enter at the end of input", "abc", "abc"}),
    [](const testing::TestParamInfo<KeysCase>& info) {
        std::string name;
        for (const char c : std::string_view(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(LineEditing, CtrlDOnAnEmptyLineEndsTheInput) {
    for (const std::string_view keys : {"\x04", "ab\x7f\x7f\x04", "\x04zzz"}) {
        LineEditing editing;
        EXPECT_EQ(type_line(editing, keys, false).state, LineEditing::State::ended) << keys;
    }
    LineEditing editing;
    EXPECT_EQ(type_line(editing, "", false).state, LineEditing::State::ended)
        << "input ended on an empty line";
}

TEST(LineEditing, PastedLinesAreTakenOneAtATime) {
    LineEditing editing;
    std::string draw;
    editing.start("> ", 80, draw);
    const std::string_view pasted = "first\rsecond\rthi";
    const std::size_t taken = editing.take(pasted, 80, draw);
    EXPECT_EQ(taken, 6U);
    EXPECT_EQ(editing.line(), "first");
    editing.start("> ", 80, draw);
    const std::string_view rest = pasted.substr(taken);
    EXPECT_EQ(editing.take(rest, 80, draw), 7U);
    EXPECT_EQ(editing.line(), "second");
    editing.start("> ", 80, draw);
    EXPECT_EQ(editing.take(rest.substr(7), 80, draw), 3U);
    EXPECT_EQ(editing.state(), LineEditing::State::editing);
}

TEST(LineEditing, UpAndDownWalkThisSessionsLines) {
    const struct {
        std::string_view keys;
        std::string_view line;
    } walks[] = {
        {"\x1b[A\r", "three"},
        {"\x1b[A\x1b[A\x1b[A\r", "one"},              // the repeat and the empty line were not kept
        {"\x1b[A\x1b[A\x1b[A\x1b[A\x1b[A\r", "one"},  // Up stops at the oldest
        {"new\x1b[A\x1b[B\r", "new"},                 // Down past the newest gives the new line back
        {"\x1bOA\x1bOA\x1bOB\r", "three"},
        {"\x10\x10x\x0e\x10\r", "two"},  // Ctrl-P, Ctrl-N; an edit left behind is dropped
    };
    for (const auto& walk : walks) {
        LineEditing editing;
        for (const std::string_view line : {"one\r", "two\r", "two\r", "\r", "three\r"})
            type_line(editing, line, false);
        EXPECT_EQ(type_line(editing, walk.keys, false).line, walk.line) << testing::PrintToString(walk.keys);
    }
    LineEditing editing;
    for (const std::string_view line : {"one\r", "two\r"}) type_line(editing, line, false);
    type_line(editing, "\x1b[Ax\x1b[B\r", false);
    EXPECT_EQ(type_line(editing, "\x1b[A\r", false).line, "two") << "a line kept stays as it was entered";
}

// What the terminal shows, `width` columns wide, after each piece of keys.
struct Drawn {
    Screen screen;
    LineEditing editing;
    std::size_t width;

    Drawn(std::size_t width, std::string_view prompt) : screen(width), width(width) {
        std::string draw;
        editing.start(prompt, width, draw);
        screen.show(draw);
    }
    void type(std::string_view keys) {
        std::string draw;
        editing.take(keys, width, draw);
        screen.show(draw);
    }
};

TEST(LineEditing, DrawsTheLineAsTyped) {
    Drawn drawn(20, "> ");
    EXPECT_EQ(drawn.screen.row(0), ">");
    EXPECT_EQ(drawn.screen.cursor_column(), 2U);
    drawn.type("prnt(1)");
    drawn.type("\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D");
    EXPECT_EQ(drawn.screen.cursor_column(), 4U);
    drawn.type("i");
    EXPECT_EQ(drawn.screen.row(0), "> print(1)");
    EXPECT_EQ(drawn.screen.cursor_column(), 5U);
    drawn.type("\x05\x7f\x7f");
    EXPECT_EQ(drawn.screen.row(0), "> print(");
    drawn.type("\x01\x0b");
    EXPECT_EQ(drawn.screen.row(0), ">");
    EXPECT_EQ(drawn.screen.cursor_column(), 2U);
    drawn.type("ok\x1b[D\r");
    EXPECT_EQ(drawn.screen.row(0), "> ok");
    EXPECT_EQ(drawn.screen.cursor_row(), 1U);
    EXPECT_EQ(drawn.screen.cursor_column(), 0U);
}

// Text typed or pasted at the end of the line is written as it is, with nothing drawn again, so
// that a long paste costs no more than its own length; an edit elsewhere draws the line again.
TEST(LineEditing, DrawsTextTypedAtTheEndOnItsOwn) {
    LineEditing editing;
    std::string draw;
    editing.start("> ", 10, draw);
    draw.clear();
    editing.take("abc", 10, draw);
    EXPECT_EQ(draw, "abc");
    draw.clear();
    editing.take("defghij", 10, draw);
    EXPECT_EQ(draw,
              "defgh"
              "ij")
        << "the terminal wraps the row itself";
    draw.clear();
    editing.take("\x7f", 10, draw);
    EXPECT_EQ(draw.substr(0, 10), "\x1b[1A\r\x1b[J> ");
}

// At a new width the terminal keeps the rows of the line being typed as they were drawn: the
// line is drawn again from the prompt's row, also when no key came (the page's resize).
TEST(LineEditing, DrawsTheLineAgainAtANewWidth) {
    LineEditing editing;
    std::string draw;
    editing.start("> ", 20, draw);
    editing.take("abcdefghijklmno", 20, draw);
    draw.clear();
    editing.take("p", 10, draw);
    EXPECT_EQ(draw, "\r\x1b[J> abcdefghijklmnop");
    draw.clear();
    editing.take("", 40, draw);
    EXPECT_EQ(draw, "\x1b[1A\r\x1b[J> abcdefghijklmnop");
    draw.clear();
    editing.take("q", 40, draw);
    EXPECT_EQ(draw, "q");
}

// A line longer than the terminal is wide runs on over several rows, and each edit draws it all
// again from the prompt's row.
TEST(LineEditing, DrawsALongerLineOverRows) {
    Drawn drawn(10, "> ");
    drawn.type("abcdefghijklmno");
    EXPECT_EQ(drawn.screen.row(0), "> abcdefgh");
    EXPECT_EQ(drawn.screen.row(1), "ijklmno");
    EXPECT_EQ(drawn.screen.cursor_row(), 1U);
    EXPECT_EQ(drawn.screen.cursor_column(), 7U);
    drawn.type("\x01X");
    EXPECT_EQ(drawn.screen.row(0), "> Xabcdefg");
    EXPECT_EQ(drawn.screen.row(1), "hijklmno");
    EXPECT_EQ(drawn.screen.cursor_row(), 0U);
    EXPECT_EQ(drawn.screen.cursor_column(), 3U);
    drawn.type("\x0b");
    EXPECT_EQ(drawn.screen.row(0), "> X");
    EXPECT_EQ(drawn.screen.row(1), "") << "the row the line left is cleared";
    drawn.type("123456789012345678901\x01\r");
    EXPECT_EQ(drawn.screen.row(1), "8901234567");
    EXPECT_EQ(drawn.screen.row(2), "8901");
    EXPECT_EQ(drawn.screen.cursor_row(), 3U) << "Enter leaves the cursor below the whole line";
    EXPECT_EQ(drawn.screen.cursor_column(), 0U);
}

// After a line that fills its row the cursor goes to the start of the next row, where the next
// character will be, and Enter adds no empty row.
TEST(LineEditing, DrawsALineThatFillsTheRow) {
    LineEditing editing;
    std::string draw;
    editing.start("> ", 10, draw);
    draw.clear();
    editing.take("abcdefgh", 10, draw);
    EXPECT_EQ(draw, "abcdefgh \r") << "a line break would make the terminal take the rows for two lines";
    Drawn drawn(10, "> ");
    drawn.type("abcdefgh");
    EXPECT_EQ(drawn.screen.cursor_row(), 1U);
    EXPECT_EQ(drawn.screen.cursor_column(), 0U);
    drawn.type("\x7f");
    EXPECT_EQ(drawn.screen.row(0), "> abcdefg");
    EXPECT_EQ(drawn.screen.cursor_row(), 0U);
    EXPECT_EQ(drawn.screen.cursor_column(), 9U);
    drawn.type("h\r");
    EXPECT_EQ(drawn.screen.row(0), "> abcdefgh");
    EXPECT_EQ(drawn.screen.row(1), "");
    EXPECT_EQ(drawn.screen.cursor_row(), 1U);
    EXPECT_EQ(drawn.screen.cursor_column(), 0U);
}

// A wide character takes two columns, and one that does not fit at the end of a row is drawn
// at the start of the next, with the cursor kept beside it.
TEST(LineEditing, DrawsWideCharactersInTheirColumns) {
    Drawn drawn(10, "\xe2\x86\x92 ");  // an arrow: one column
    drawn.type("\xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_EQ(drawn.screen.cursor_column(), 6U);
    drawn.type("abc\xe6\x97\xa5");
    EXPECT_EQ(drawn.screen.row(0),
              "\xe2\x86\x92 \xe6\x97\xa5\xe6\x9c\xac"
              "abc");
    EXPECT_EQ(drawn.screen.row(1), "\xe6\x97\xa5");
    EXPECT_EQ(drawn.screen.cursor_row(), 1U);
    EXPECT_EQ(drawn.screen.cursor_column(), 2U);
    drawn.type("\x1b[D");
    EXPECT_EQ(drawn.screen.cursor_row(), 1U) << "the cursor stands before the wide character, on its row";
    EXPECT_EQ(drawn.screen.cursor_column(), 0U);
    drawn.type("\x1b[D\x1b[D");
    EXPECT_EQ(drawn.screen.cursor_row(), 0U);
    EXPECT_EQ(drawn.screen.cursor_column(), 7U);
}

// What would act on the terminal, or vanish, is shown as a replacement character.
TEST(LineEditing, DrawsNoControlCharacterOrStrayByte) {
    Drawn drawn(20, "> ");
    drawn.type(
        "a\xff"
        "b\xc2\x9b"
        "c");
    EXPECT_EQ(drawn.screen.row(0),
              "> a\xef\xbf\xbd"
              "b\xef\xbf\xbd"
              "c");
    EXPECT_EQ(drawn.editing.line(),
              "a\xff"
              "b\xc2\x9b"
              "c");
}

}  // namespace
}  // namespace zelvane
