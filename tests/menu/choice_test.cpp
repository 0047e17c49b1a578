/*
 * Checks how a typed menu line becomes a choice: a lesson number, a number out of range, or no
 * number at all. A table of named cases runs through one parameterised test with seven lessons,
 * and two further tests vary the lesson count and the length of the line. The accepted forms
 * follow Python's int(): surrounding white space, a sign, leading zeros, single underscores
 * between digits and decimal digits of other scripts. The lesson number is compared only when a
 * lesson is expected.
 */
#include "menu/choice.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace zelvane {
namespace {

struct Case {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
    // instead of the bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    std::string line;
    ChoiceKind kind;
    // Stays 0 in cases that expect no lesson, where it is not compared.
    int lesson = 0;
};

class ReadChoice : public ::testing::TestWithParam<Case> {};

TEST_P(ReadChoice, ReadsTheLineAsAWholeNumber) {
    const Choice choice = read_choice(GetParam().line, 7);
    EXPECT_EQ(choice.kind, GetParam().kind);
    if (GetParam().kind == ChoiceKind::lesson) {
        EXPECT_EQ(choice.lesson, GetParam().lesson);
    }
}

constexpr auto lesson = ChoiceKind::lesson;
constexpr auto range = ChoiceKind::out_of_range;
constexpr auto nan = ChoiceKind::not_a_number;

// Some literals are split because a hex escape takes in all hex digits after it: "\x80" followed
// directly by "2" would be read as one escape. The nul case gives its length, as the string would
// otherwise end at "3" and be a valid choice. "1_0" is the number 10 and so out of range, while
// "0_2" is 2. The lambda turns names into test name suffixes, so they must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadChoice,
    ::testing::Values(
        Case{"digit", "4", lesson, 4}, Case{"spaced", "  3  ", lesson, 3}, Case{"tabbed", "\t7\t", lesson, 7},
        Case{"all_ascii_spaces", " \t\v\f\r5\n", lesson, 5}, Case{"plus", "+1", lesson, 1},
        Case{"leading_zeros", "0006", lesson, 6}, Case{"zero", "0", range}, Case{"minus_zero", "-0", range},
        Case{"negative", "-3", range}, Case{"eight", "8", range}, Case{"ten_by_underscore", "1_0", range},
        Case{"zero_underscore_digit", "0_2", lesson, 2}, Case{"thirty_digits", std::string(30, '9'), range},
        Case{"huge_with_zeros", "00000000000000000000000000000001", lesson, 1},
        Case{"arabic_indic_three", "\xd9\xa3", lesson, 3}, Case{"fullwidth_seven", "\xef\xbc\x97", lesson, 7},
        Case{"ideographic_spaces",
             "\xe3\x80\x80"
             "2\xe3\x80\x80",
             lesson, 2},
        Case{"next_line_space",
             "\xc2\x85"
             "1",
             lesson, 1},
        Case{"empty", "", nan}, Case{"only_spaces", "   ", nan}, Case{"letters", "abc", nan},
        Case{"decimal_point", "3.0", nan}, Case{"sign_alone", "+", nan}, Case{"sign_then_space", "+ 3", nan},
        Case{"two_signs", "--3", nan}, Case{"leading_underscore", "_3", nan},
        Case{"trailing_underscore", "3_", nan}, Case{"double_underscore", "1__0", nan},
        Case{"space_inside", "1 2", nan},
        Case{"wide_space_inside",
             "1\xe3\x80\x80"
             "2",
             nan},
        Case{"file_separator",
             "\x1c"
             "3",
             nan},
        Case{"nul", std::string("3\0", 2), nan}, Case{"stray_byte", "3\xff", nan},
        Case{"superscript_two", "\xc2\xb2", nan}, Case{"roman_numeral", "\xe2\x85\xa0", nan}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadChoice, PlacesTheNumberAgainstAnyLessonCount) {
    struct Count {
        std::string line;
        int lesson_count;
        ChoiceKind kind;
        int lesson = 0;
    };
    const int most = std::numeric_limits<int>::max();
    // Pairs of cases sit on both sides of a limit: 12 and 13 of 12, 1 and 2 of 1, and the largest
    // int and the number after it. The last number does not fit in 64 bits either and must still
    // be out of range, not wrap round to a small value. With no lessons, even 1 is out of range.
    const Count cases[] = {
        {"12", 12, lesson, 12},
        {"13", 12, range},
        {"0012", 12, lesson, 12},
        {"1_2", 12, lesson, 12},
        {"10", 12, lesson, 10},
        {"120", 12, range},
        {"-12", 12, range},
        {"1", 1, lesson, 1},
        {"2", 1, range},
        {"1", 0, range},
        {"2147483647", most, lesson, most},
        {"2147483648", most, range},
        {"99999999999999999999", most, range},
    };
    for (const Count& c : cases) {
        const Choice choice = read_choice(c.line, c.lesson_count);
        EXPECT_EQ(choice.kind, c.kind) << c.line << " of " << c.lesson_count;
        if (c.kind == lesson) {
            EXPECT_EQ(choice.lesson, c.lesson) << c.line << " of " << c.lesson_count;
        }
    }
}

TEST(ReadChoice, ComparesAChoiceOfAnyLengthByItsValue) {
    // Neither line fits an integer type by its digit count, yet the first has the value 5. Length
    // alone must not decide, and leading zeros must not count.
    EXPECT_EQ(read_choice(std::string(1'000'000, '0') + "5", 7).kind, lesson);
    EXPECT_EQ(read_choice("1" + std::string(1'000'000, '0'), 7).kind, range);
}

}  // namespace
}  // namespace zelvane
