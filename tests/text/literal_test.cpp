/*
 * Checks how text is written as a quoted literal, for a single string, for a list and for a prefix
 * of limited length. A table of named cases feeds one parameterized test with raw UTF-8 bytes,
 * valid and broken, and the exact notation expected. The list and prefix forms have tests of their
 * own, which build on the same quoting and escapes.
 */
#include "text/literal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zelvane {
namespace {

struct Case {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    std::string text;
    std::string notation;
};

class LiteralNotation : public ::testing::TestWithParam<Case> {};

TEST_P(LiteralNotation, RendersAsTheTaughtLanguageDoes) {
    EXPECT_EQ(literal_notation(GetParam().text), GetParam().notation);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LiteralNotation,
    ::testing::Values(
        Case{"plain", "abc", "'abc'"}, Case{"empty", "", "''"}, Case{"apostrophe_only", "it's", "\"it's\""},
        Case{"both_quotes", "it's \"x\"", "'it\\'s \"x\"'"},
        Case{"double_quote_only", "say \"hi\"", "'say \"hi\"'"},
        Case{"tab_newline_return", "a\tb\nc\rd", "'a\\tb\\nc\\rd'"}, Case{"backslash", "a\\b", "'a\\\\b'"},
        Case{"other_controls", std::string("\x00\x01\x1b\x7f", 4), "'\\x00\\x01\\x1b\\x7f'"},
        Case{"spaces_kept", "  x ", "'  x '"}, Case{"accented_letter", "caf\xc3\xa9", "'caf\xc3\xa9'"},
        Case{"combining_mark_printable", "e\xcc\x81", "'e\xcc\x81'"},
        Case{"latin1_control", "\xc2\x85", "'\\x85'"}, Case{"no_break_space", "\xc2\xa0", "'\\xa0'"},
        Case{"soft_hyphen_format", "\xc2\xad", "'\\xad'"},
        Case{"ideographic_space", "\xe3\x80\x80", "'\\u3000'"},
        Case{"line_separator", "\xe2\x80\xa8", "'\\u2028'"}, Case{"private_use", "\xee\x80\x80", "'\\ue000'"},
        Case{"unassigned_bmp", "\xcd\xb8", "'\\u0378'"},
        Case{"astral_printable", "\xf0\x9f\x90\x8d", "'\xf0\x9f\x90\x8d'"},
        Case{"astral_unassigned", "\xf4\x8f\xbf\xbf", "'\\U0010ffff'"},
        Case{"stray_byte", "a\xff", "'a\\udcff'"}, Case{"truncated_sequence", "\xe2\x82", "'\\udce2\\udc82'"},
        Case{"overlong_slash", "\xc0\xaf", "'\\udcc0\\udcaf'"},
        Case{"encoded_surrogate", "\xed\xa0\x80", "'\\udced\\udca0\\udc80'"},
        Case{"above_unicode", "\xf4\x90\x80\x80", "'\\udcf4\\udc90\\udc80\\udc80'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiteralNotationOfList, JoinsTheItemsWithCommaAndSpace) {
    EXPECT_EQ(literal_notation(std::vector<std::string>{}), "[]");
    EXPECT_EQ(literal_notation(std::vector<std::string>{"a", "b", "c", "d"}), "['a', 'b', 'c', 'd']");
    // Quotes are chosen item by item, not once for the list.
    EXPECT_EQ(literal_notation(std::vector<std::string>{"", "it's", "\\"}), "['', \"it's\", '\\\\']");
}

// The opening quote counts towards the limit: four characters of 'abc' leave out the closing
// quote, and three of 'a\tb' stop right after the backslash.
TEST(LiteralNotationPrefix, CountsCharactersAndMayCutInsideAnEscape) {
    EXPECT_EQ(literal_notation_prefix("abc", 200), "'abc'");
    EXPECT_EQ(literal_notation_prefix("abc", 4), "'abc");
    EXPECT_EQ(literal_notation_prefix("a\tb", 3), "'a\\");
    // A printable character from beyond ASCII counts once, whatever its UTF-8 length.
    EXPECT_EQ(literal_notation_prefix("\xc3\xa9\xc3\xa9\xc3\xa9", 3), "'\xc3\xa9\xc3\xa9");
    EXPECT_EQ(literal_notation_prefix(std::string(300, 'x'), 200), "'" + std::string(199, 'x'));
}

}  // namespace
}  // namespace zelvane
