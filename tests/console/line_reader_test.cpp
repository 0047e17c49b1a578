/*
 * Feeds LineReader from memory and checks the lines it hands out, how often it waits and how much
 * buffer it keeps. Pieces is the source: each read copies from one piece at most, so a test
 * decides where the reads fall. all_lines reads to the end of input and collects the lines, while
 * the wait callback counts its calls. The capacity test drives the reader by hand, because it has
 * to look at the buffer between two lines.
 */
#include "console/line_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zelvane {
namespace {

// A source that hands out the given pieces, one a read (as a pipe may), then end of input.
struct Pieces {
    std::vector<std::string> pieces;
    std::size_t next = 0;
    std::size_t offset = 0;

    std::size_t operator()(char* buffer, std::size_t capacity) {
        if (next == pieces.size()) return 0;
        const std::string& piece = pieces[next];
        const std::size_t n = std::min(capacity, piece.size() - offset);
        std::memcpy(buffer, piece.data() + offset, n);
        offset += n;
        if (offset == piece.size()) ++next, offset = 0;
        return n;
    }
};

std::vector<std::string> all_lines(std::vector<std::string> pieces, int* waits = nullptr) {
    int ignored = 0;
    int& count = waits ? *waits : ignored;
    LineReader reader(Pieces{std::move(pieces)}, [&] { ++count; });
    std::vector<std::string> lines;
    while (auto line = reader.next_line()) lines.push_back(*line);
    EXPECT_FALSE(reader.next_line()) << "input stays ended";
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, SplitsAtLineFeedsAndDropsACarriageReturnBeforeOne) {
    EXPECT_EQ(all_lines({"a\nb\r\n\n  c  \n"}), (Lines{"a", "b", "", "  c  "}));
    EXPECT_EQ(all_lines({"last without line feed"}), (Lines{"last without line feed"}));
    // Only the one carriage return right before the line feed is dropped, so one of the two after
    // b stays. The last one has no line feed after it and is a line itself.
    EXPECT_EQ(all_lines({"a\rb\r\r\n\r"}), (Lines{"a\rb\r", "\r"}));
    // The lengths are given because a string built from the literal alone would end at the nul.
    EXPECT_EQ(all_lines({std::string("nul\0inside\n", 11)}), (Lines{std::string("nul\0inside", 10)}));
    // The empty piece makes the first read return 0, which already means the end of input.
    EXPECT_EQ(all_lines({""}), Lines{});
    EXPECT_EQ(all_lines({"\n"}), (Lines{""}));
}

TEST(LineReader, JoinsLinesSplitAcrossReads) {
    EXPECT_EQ(all_lines({"ab", "c\r", "\nd", "e\n", "f"}), (Lines{"abc", "de", "f"}));
}

TEST(LineReader, ReadsAVeryLongLineWhole) {
    // Five MiB fill 80 pieces of 65536 bytes, and the 7 bytes more make a short last one.
    const std::string long_line(5 * 1024 * 1024 + 7, 'x');
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < long_line.size(); at += 65536)
        pieces.push_back(long_line.substr(at, 65536));
    pieces.push_back("\nnext\n");
    EXPECT_EQ(all_lines(pieces), (Lines{long_line, "next"}));
}

TEST(LineReader, GivesBackTheRoomOfALongLineOnceEverythingReadIsTaken) {
    const std::string long_line(4 * 1024 * 1024, 'x');
    LineReader reader(Pieces{{long_line + "\nshort\n", "next\n"}}, [] {});
    EXPECT_EQ(reader.next_line(), long_line);
    EXPECT_EQ(reader.next_line(), "short");
    EXPECT_LT(reader.capacity(), long_line.size());
    EXPECT_EQ(reader.next_line(), "next");
    EXPECT_LT(reader.capacity(), long_line.size());
}

TEST(LineReader, WaitsOnlyWhenNoCompleteLineIsBuffered) {
    int waits = 0;
    EXPECT_EQ(all_lines({"1\n2\n3\n", "4\n"}, &waits), (Lines{"1", "2", "3", "4"}));
    // Once for each read: the two pieces and the end of input.
    EXPECT_EQ(waits, 3);
}

}  // namespace
}  // namespace zelvane
