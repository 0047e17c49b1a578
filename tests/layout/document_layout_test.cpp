// The lesson documents laid out for the width of the terminal they are read at: broken at spaces
// only, examples continued deeper than they began, nothing wider than the terminal.
#include "layout/document_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "lessons/lesson_documents.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

struct Case {
    const char* what;
    std::string document;
    std::size_t width;
    std::string laid_out;
};

TEST(DocumentLayout, LinesAreBrokenAtSpacesAndExamplesGoOnDeeper) {
    const Case cases[] = {
        {"a line that fits stays as it is", "print is a function\n", 19, "print is a function\n"},
        {"prose goes on at the left edge", "print is a function that shows\n", 15,
         "print is a\nfunction that\nshows\n"},
        {"a paragraph is filled anew", "One two three four five\nsix seven.\n\nEight nine\n", 12,
         "One two\nthree four\nfive six\nseven.\n\nEight nine\n"},
        {"a paragraph that fits keeps its lines", "One two\nthree\n", 12, "One two\nthree\n"},
        {"a list item goes on beneath its text", "- one two three\n  four five\n- six\n", 10,
         "- one two\n  three\n  four\n  five\n- six\n"},
        {"a title stays on its own", "Going on\nand on\nTitle words\n-----------\n", 10,
         "Going on\nand on\nTitle\nwords\n----------\n"},
        {"the spaces at a break are left out", "one  two   three\n", 8, "one  two\nthree\n"},
        {"an example goes on four columns deeper", "    >>> print(\"Hello\", \"World\")\n", 22,
         "    >>> print(\"Hello\",\n        \"World\")\n"},
        {"a table's row too", "  def        says \"here comes a new function\"\n", 30,
         "  def        says \"here comes\n      a new function\"\n"},
        {"an underline is cut to the width", "Title\n==========\n\n----------\n", 6,
         "Title\n======\n\n------\n"},
        {"wide characters take two columns", "\xe4\xb8\xad\xe6\x96\x87 \xe4\xb8\xad\xe6\x96\x87\n", 6,
         "\xe4\xb8\xad\xe6\x96\x87\n\xe4\xb8\xad\xe6\x96\x87\n"},
        {"a word wider than a line is cut where the line ends", "see https://example.org/x\n", 10,
         "see\nhttps://ex\nample.org/\nx\n"},
        {"the last line needs no line break", "one two", 3, "one\ntwo"},
        {"indentation past the width keeps the text", "          abc def\n", 8, "     abc\n    def\n"},
        {"a word too wide for its indentation starts at column 0", "      abcdefghij\n", 8,
         "abcdefgh\n    ij\n"},
        {"a continuation yields to a word too wide for its depth", "    >>> abc defghijk\n", 12,
         "    >>> abc\n    defghijk\n"},
        {"a tab goes on to the next multiple of 8 columns, as less shows it", "one\ttwo three\n", 12,
         "one     two\nthree\n"},
        {"a CRLF document is laid out as an LF one", "Title words\r\n===========\r\n\r\nOne two\r\nthree", 6,
         "Title\nwords\n======\n\nOne\ntwo\nthree"},
        {"width 0 leaves the document as it is", "    a long example line\n", 0, "    a long example line\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lay_out_document(c.document, c.width), c.laid_out) << c.what;
    }
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool is_underline(std::string_view line) {
    return !line.empty() && line.find_first_not_of(line[0]) == std::string_view::npos &&
           (line[0] == '=' || line[0] == '-');
}

// Where `laid_out` breaks `document` other than at one of its spaces or its own line breaks, as
// "line N of the document", or empty where it does not. The indentation after a break is the
// layout's own, lines of the document may be joined by a space, and an underline may end early.
std::string break_not_at_a_space(std::string_view document, std::string_view laid_out) {
    std::size_t line = 1;
    std::size_t at = 0;      // in the document
    std::size_t placed = 0;  // in the laid-out text
    const auto fault = [&] { return "line " + std::to_string(line) + " of the document"; };
    while (at < document.size() && placed < laid_out.size()) {
        const char wanted = document[at];
        if (wanted == '\n' && laid_out[placed] == ' ') {
            // Lines joined as one paragraph.
            ++line;
            at = std::min(document.find_first_not_of(' ', at + 1), document.size());
            ++placed;
            continue;
        }
        if (laid_out[placed] != '\n' || wanted == '\n') {
            if (laid_out[placed] != wanted) return fault();
            if (wanted == '\n') ++line;
            ++at;
            ++placed;
            continue;
        }
        const std::size_t line_start = document.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = line_start == std::string_view::npos ? 0 : line_start + 1;
        const std::string_view this_line = document.substr(from, document.find('\n', at) - from);
        if (is_underline(this_line)) {
            at = from + this_line.size();
            continue;
        }
        if (wanted != ' ' && (at == 0 || document[at - 1] != ' ')) return fault();
        at = std::min(document.find_first_not_of(' ', at), document.size());
        placed = std::min(laid_out.find_first_not_of(' ', placed + 1), laid_out.size());
    }
    return at == document.size() && placed == laid_out.size() ? std::string() : fault() + ", at the end";
}

TEST(DocumentLayout, EveryDocumentIsBrokenOnlyAtSpacesAndFitsTheWidth) {
    const std::filesystem::path lessons_dir = ZELVANE_LESSONS_DIR;
    for (const LessonDocument& row : lesson_documents) {
        const std::string document = contents(lessons_dir / row.document);
        ASSERT_FALSE(document.empty()) << row.document;
        for (const std::size_t width : {40, 80}) {
            SCOPED_TRACE(std::string(row.document) + " at " + std::to_string(width) + " columns");
            const std::string laid_out = lay_out_document(document, width);
            EXPECT_EQ(break_not_at_a_space(document, laid_out), "");
            std::istringstream lines(laid_out);
            for (std::string line; std::getline(lines, line);) EXPECT_LE(utf8::columns(line), width) << line;
        }
    }
}

}  // namespace
}  // namespace zelvane
