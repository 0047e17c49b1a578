/*
 * Checks conversion between UTF-16 console units and UTF-8 in both directions, plus the UTF-8
 * prefix split. The decoder carries an unpaired high surrogate from one feed to the next, so the
 * order of calls matters.
 */
#include "console/utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "console/utf8.h"

namespace zelvane {
namespace {

TEST(Utf16Decoder, ConvertsWhatTheConsoleDelivers) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    const Case cases[] = {
        {u"abc\r\n", "abc\r\n"},
        {u"caf\u00e9", "caf\xc3\xa9"},
        {u"\u4e00\u3000", "\xe4\xb8\x80\xe3\x80\x80"},
        {u"\U0001F40D", "\xf0\x9f\x90\x8d"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {std::u16string{0xD800, u'x'}, "\xef\xbf\xbdx"},
        {std::u16string{0xDC00, u'x'}, "\xef\xbf\xbdx"},
        {std::u16string{0xD800, 0xD800, 0xDC00}, "\xef\xbf\xbd\xf0\x90\x80\x80"},
    };
    for (const Case& c : cases) {
        // A fresh decoder per case keeps a held surrogate from leaking into the next.
        utf16::Decoder decoder;
        EXPECT_EQ(decoder.feed(c.units), c.utf8);
    }
}

TEST(Utf16Decoder, JoinsASurrogatePairSplitBetweenReads) {
    utf16::Decoder decoder;
    EXPECT_EQ(decoder.feed(std::u16string{u'a', 0xD83D}), "a");
    EXPECT_EQ(decoder.feed(std::u16string{0xDC0D, u'b'}),
              "\xf0\x9f\x90\x8d"
              "b");
    // The held unit yields nothing until the next feed; \r is no low surrogate, so U+FFFD comes
    // out ahead of it.
    EXPECT_EQ(decoder.feed(std::u16string{0xD83D}), "");
    EXPECT_EQ(decoder.feed(u"\r\n"), "\xef\xbf\xbd\r\n");
}

TEST(FromUtf8, ConvertsForTheConsoleAndReplacesStrayBytes) {
    EXPECT_EQ(utf16::from_utf8("abc\n"), u"abc\n");
    EXPECT_EQ(utf16::from_utf8("caf\xc3\xa9 \xf0\x9f\x90\x8d"), u"caf\u00e9 \U0001F40D");
    // The literal is split so that "b" is not read as another hex digit of \xff. The unfinished
    // \xe2\x82 yields one U+FFFD per byte.
    EXPECT_EQ(utf16::from_utf8("a\xff"
                               "b\xe2\x82"),
              u"a\uFFFDb\uFFFD\uFFFD");
}

TEST(CompletePrefix, HoldsBackOnlyAnUnfinishedSequenceAtTheEnd) {
    struct Case {
        std::string text;
        std::size_t complete;
    };
    const Case cases[] = {
        {"", 0},           {"abc", 3},           {"ab\xc3", 2},
        {"ab\xc3\xa9", 4}, {"a\xf0\x9f\x90", 1}, {"a\xf0\x9f\x90\x8d", 5},
        {"a\xe2\x82", 1},  {"a\xff", 2},         {"a\x82\x82\x82\x82", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::complete_prefix(c.text), c.complete) << c.text;
}

}  // namespace
}  // namespace zelvane
