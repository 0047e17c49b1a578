/*
 * Checks the conversions between the console's UTF-16 and the program's UTF-8, mostly with tables
 * of input and exact output. On the way in, a decoder holds a high surrogate until its partner
 * arrives, and a batch reader hands the decoded bytes out in buffers of a chosen size. On the way
 * out, text is converted and cut into chunks that keep surrogate pairs whole. System messages and
 * column counts are tested last.
 */
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/unicode.h"

namespace zelvane {
namespace {

TEST(Utf16Decoder, ConvertsWhatTheConsoleDelivers) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    // In the last case the first 0xD800 is followed by another high half, so it becomes U+FFFD,
    // and the second joins 0xDC00 as U+10000.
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
        // A new decoder for each case, so a surrogate held at the end of one cannot leak into the
        // next.
        utf16::Decoder decoder;
        EXPECT_EQ(decoder.feed(c.units), c.utf8);
    }
}

TEST(Utf16Decoder, JoinsASurrogatePairSplitBetweenReads) {
    utf16::Decoder decoder;
    EXPECT_EQ(decoder.feed(std::u16string{u'a', 0xD83D}), "a");
    // The literal is split because "b" is a hexadecimal digit and would be read as part of the
    // \x8d escape.
    EXPECT_EQ(decoder.feed(std::u16string{0xDC0D, u'b'}),
              "\xf0\x9f\x90\x8d"
              "b");
    EXPECT_EQ(decoder.feed(std::u16string{0xD83D}), "");
    // The high half held from the previous feed finds no partner here, so its replacement
    // character comes out ahead of the new text.
    EXPECT_EQ(decoder.feed(u"\r\n"), "\xef\xbf\xbd\r\n");
}

// Reads everything `batches` give, one console read each, `capacity` bytes at a time.
std::string read_all(std::vector<std::u16string> batches, std::size_t capacity) {
    std::size_t next = 0;
    // An empty batch stands for the end of the console's input, given once the list is used up.
    utf16::BatchReader reader([&] { return next < batches.size() ? batches[next++] : std::u16string(); });
    std::string text;
    std::string buffer(capacity, '\0');
    while (const std::size_t got = reader.read(buffer.data(), capacity)) text.append(buffer, 0, got);
    // A read of zero bytes ends the loop above, so a reader that returned zero for a batch holding
    // only half a pair would leave batches unfetched.
    EXPECT_EQ(next, batches.size()) << "input ended early";
    return text;
}

TEST(Utf16BatchReader, EndsInputOnlyWhenTheConsoleDoes) {
    struct Case {
        std::vector<std::u16string> batches;
        std::string utf8;
    };
    const Case cases[] = {
        {{u"abc\r\n", u"d\r\n"}, "abc\r\nd\r\n"},
        // A batch that holds only a high surrogate gives nothing until its partner comes.
        {{std::u16string{0xD83D}, std::u16string{0xDC0D, u'\r', u'\n'}}, "\xf0\x9f\x90\x8d\r\n"},
        {{u"a", std::u16string{0xD83D}, std::u16string{0xD83D}, std::u16string{0xDC0D}},
         "a\xef\xbf\xbd\xf0\x9f\x90\x8d"},
        {{u"caf\u00e9 \u4e00\r\n"}, "caf\xc3\xa9 \xe4\xb8\x80\r\n"},
    };
    for (const Case& c : cases) {
        // Capacities of one and two bytes are smaller than some characters, so a character's UTF-8
        // has to carry over from one read to the next.
        for (std::size_t capacity : {1, 2, 64}) EXPECT_EQ(read_all(c.batches, capacity), c.utf8) << capacity;
    }
}

// Ctrl-Z later in a batch passes through as an ordinary character. At the start it ends input, and
// the count of three shows that the batch after it is not fetched.
TEST(Utf16BatchReader, CtrlZAtTheStartOfABatchEndsInput) {
    std::size_t reads = 0;
    const std::u16string batches[] = {u"a\r\n", u"b\x1a\r\n", u"\x1a\r\n", u"after\r\n"};
    utf16::BatchReader reader([&] { return batches[reads++]; });
    char buffer[64];
    EXPECT_EQ(std::string(buffer, reader.read(buffer, sizeof buffer)), "a\r\n");
    EXPECT_EQ(std::string(buffer, reader.read(buffer, sizeof buffer)), "b\x1a\r\n");
    EXPECT_EQ(reader.read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(reads, 3u);
}

TEST(FromUtf8, ConvertsForTheConsoleAndReplacesStrayBytes) {
    EXPECT_EQ(utf16::from_utf8("abc\n"), u"abc\n");
    EXPECT_EQ(utf16::from_utf8("caf\xc3\xa9 \xf0\x9f\x90\x8d"), u"caf\u00e9 \U0001F40D");
    // Every stray byte is replaced singly, so the cut-off sequence of two bytes gives two
    // replacement characters.
    EXPECT_EQ(utf16::from_utf8("a\xff"
                               "b\xe2\x82"),
              u"a\uFFFDb\uFFFD\uFFFD");
}

// `units` cut as the console writer cuts them, `limit` units a write at most.
std::vector<std::u16string> chunks_of(std::u16string_view units, std::size_t limit) {
    std::vector<std::u16string> chunks;
    while (!units.empty()) {
        const std::size_t length = utf16::chunk_length(units, limit);
        // A length of zero would loop for ever. Stopping leaves the joined text short, which the
        // caller's comparison reports.
        if (length == 0) break;
        chunks.emplace_back(units.substr(0, length));
        units.remove_prefix(length);
    }
    return chunks;
}

// Either half of a pair spans 0x400 values, so `first` is 0xD800 for the high halves and 0xDC00
// for the low ones.
bool is_surrogate_half(char16_t unit, char16_t first) { return unit >= first && unit <= first + 0x3FF; }

TEST(Utf16ChunkLength, KeepsASurrogatePairWholeAtEveryChunkEdge) {
    const std::u16string pair = u"\U0001F600";
    for (const std::size_t limit : {2, 3, 5, 8192}) {
        // One unit more than three full chunks, so that there are at least three edges to cross:
        // limit 3 gives ten units.
        const std::size_t length = 3 * limit + 1;
        // Every place for a pair across three chunks; for the console's own limit, those by an edge.
        for (std::size_t at = 0; at + 1 < length; ++at) {
            // With limit 8192 this keeps the positions 8190 to 8193 around the first edge, and the
            // like around the others, which spares thousands of long strings.
            if (limit > 5 && at % limit > 1 && at % limit < limit - 2) continue;
            std::u16string units(length, u'a');
            // Two units replace two, so the length stays the same wherever the pair lands.
            units.replace(at, 2, pair);
            const std::vector<std::u16string> chunks = chunks_of(units, limit);
            std::u16string joined;
            for (const std::u16string& chunk : chunks) {
                EXPECT_LE(chunk.size(), limit);
                EXPECT_FALSE(is_surrogate_half(chunk.back(), 0xD800))
                    << "a chunk ends in a high half, pair at " << at;
                EXPECT_FALSE(is_surrogate_half(chunk.front(), 0xDC00))
                    << "a chunk starts with a low half, pair at " << at;
                joined += chunk;
            }
            // Nothing may be lost, repeated or reordered by the cutting.
            EXPECT_EQ(joined, units) << "pair at " << at << ", limit " << limit;
        }
    }
}

TEST(Utf16ChunkLength, TakesAllThatFitsWhereNoPairIsParted) {
    struct Case {
        std::u16string units;
        std::size_t limit;
        std::size_t length;
    };
    // Only a high half at the edge with a low half right after it shortens a chunk: two pairs with
    // limit 3 give 2, while two low halves in a row are cut at the full limit.
    const Case cases[] = {
        {u"abc", 8, 3},
        {u"abcd", 4, 4},
        {u"abcde", 4, 4},
        // A lone high surrogate at the edge has no partner to keep it company.
        {std::u16string{u'a', 0xD83D, u'b'}, 2, 2},
        {std::u16string{u'a', 0xDE00, 0xDE00}, 2, 2},
        {u"\U0001F600\U0001F600", 3, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(utf16::chunk_length(c.units, c.limit), c.length) << c.limit;
}

// Windows' messages come in UTF-16, in the language of the user's Windows.
TEST(Utf16SystemMessage, IsUtf8WithoutTheSentencesEnd) {
    struct Case {
        std::u16string text;
        std::string utf8;
    };
    const Case cases[] = {
        {u"Acc\u00e8s refus\u00e9.\r\n", "Acc\xc3\xa8s refus\xc3\xa9"},
        {u"\u62d2\u7edd\u8bbf\u95ee\u3002\r\n",
         "\xe6\x8b\x92\xe7\xbb\x9d\xe8\xae\xbf\xe9\x97\xae\xe3\x80\x82"},
        {u"Der Datentr\u00e4ger ist voll. Kein Platz.\r\n", "Der Datentr\xc3\xa4ger ist voll. Kein Platz"},
        {u"\U0001F600 ok\r\n", "\xf0\x9f\x98\x80 ok"},
        {std::u16string{0xDC00, u'.', u'\r', u'\n'}, "\xef\xbf\xbd"},
        {u".\r\n", ""},
    };
    for (const Case& c : cases) {
        char text[64];
        utf16::system_message(c.text, text);
        EXPECT_EQ(std::string(text), c.utf8);
    }
}

// Eight bytes leave seven for text beside the terminating zero. Three two-byte letters take six
// and a fourth would need eight, so it is dropped whole, as is the four-byte emoji after "abcdef".
TEST(Utf16SystemMessage, IsCutAtAWholeCharacterWhereItDoesNotFit) {
    char text[8];
    utf16::system_message(u"\u00e9\u00e9\u00e9\u00e9\u00e9.\r\n", text);
    EXPECT_EQ(std::string(text), "\xc3\xa9\xc3\xa9\xc3\xa9");
    utf16::system_message(u"abcdef\U0001F600", text);
    EXPECT_EQ(std::string(text), "abcdef");
}

// The console's typed line, in UTF-16, counted in the terminal's columns; Tab then goes to the
// next stop from there.
TEST(Utf16Columns, CountsCharactersNotUnits) {
    struct Case {
        std::u16string units;
        std::size_t columns;
        int spaces_for_tab;
    };
    // Wide characters take two columns, a combining mark none and a lone surrogate one. Tab stops
    // lie four columns apart, so the five columns of two wide characters and a space leave three
    // to the stop at eight.
    const Case cases[] = {
        {u"", 0, 4},           {u"a", 1, 3},
        {u"\U0001F600", 2, 2}, {u"\u4e2d\u6587 ", 5, 3},
        {u"e\u0301", 1, 3},    {std::u16string{0xD83D, u'a'}, 2, 2},
    };
    for (const Case& c : cases) {
        const std::size_t columns = utf16::columns(c.units);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(unicode::spaces_to_tab_stop(static_cast<int>(columns)), c.spaces_for_tab);
    }
}

}  // namespace
}  // namespace zelvane
