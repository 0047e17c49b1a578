/*
 * Checks UTF-8 counting and the split between finished text and a trailing partial sequence, using
 * tables of raw bytes and expected sizes.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvane {
namespace {

TEST(Length, CountsCharactersAndEachStrayByteAsOne) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    // Code points are counted, not visible glyphs: "e" plus a combining accent gives 2. Overlong,
    // surrogate and above-U+10FFFF encodings count one per byte, giving 2, 3 and 4.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"caf\xc3\xa9", 4},
        {"e\xcc\x81", 2},
        {"\xe4\xb8\x80", 1},
        {"\xf0\x9f\x90\x8d", 1},
        {"\xff\xfe", 2},
        {"\xe2\x82", 2},
        {"\xc0\xaf", 2},
        {"\xed\xa0\x80", 3},
        {"\xf4\x90\x80\x80", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
    // Decoding needs nothing at run time: it can be evaluated by the compiler.
    static_assert(utf8::length("caf\xc3\xa9") == 4 && utf8::complete_prefix("ab\xc3") == 2);
}

TEST(CompletePrefix, HoldsBackOnlyAnUnfinishedSequenceAtTheEnd) {
    struct Case {
        std::string text;
        std::size_t complete;
    };
    // "ab\xc3" gives 2 because \xc3 still awaits a continuation byte. \xff can never start a
    // sequence, so it is not held back.
    const Case cases[] = {
        {"", 0},           {"abc", 3},           {"ab\xc3", 2},
        {"ab\xc3\xa9", 4}, {"a\xf0\x9f\x90", 1}, {"a\xf0\x9f\x90\x8d", 5},
        {"a\xe2\x82", 1},  {"a\xff", 2},         {"a\x82\x82\x82\x82", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::complete_prefix(c.text), c.complete) << c.text;
}

}  // namespace
}  // namespace zelvane
