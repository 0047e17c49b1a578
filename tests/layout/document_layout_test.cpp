// The lesson documents laid out for the width of the terminal they are read at: broken at spaces
// only, examples continued deeper than they began, nothing wider than the terminal.
#include "layout/document_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "layout/document_html.h"
#include "lessons/lesson_documents.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

// One row of the layout test. The comparison is exact, so laid_out also fixes the spaces before
// each continued line and whether a line break ends the text.
struct Case {
    const char* what;
    std::string document;
    // Columns, not bytes: a wide character has three bytes in the row that uses them but takes two
    // columns, so two words of two such characters need 4 + 1 + 4 = 9 and break at 6. With 0
    // nothing is broken, though a page's passage is still left out.
    std::size_t width;
    std::string laid_out;
};

// How deep a line goes on depends on what it continues: prose at column 0, a list item beneath its
// text, a table row beneath its description, an example four columns deeper. An end-of-line
// comment has two outcomes. At width 40, a # in column 15 lets the rest go on in column 17,
// beneath the comment's first word; a # in column 29, past half the width, moves the whole comment
// to a line of its own at column 8.
TEST(DocumentLayout, LinesAreBrokenAtSpacesAndExamplesGoOnDeeper) {
    // Where depth and word do not fit together, the depth gives way first. At width 12 the example
    // would go on in column 8, but defghijk needs 8 columns, so it starts in column 4 and ends at
    // the edge. At width 8 an indentation of 10 shrinks to 5 before abc. The word abcdefghij is
    // wider than that whole line, so it starts at column 0 and is cut after h.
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
        {"a table's row goes on beneath its description", "  def        says \"here comes a new function\"\n",
         30, "  def        says \"here comes\n             a new function\"\n"},
        {"and so does a description's own next line",
         "  //   whole-number division: how many times\n       rounds down, so -7 // 2 is -4\n", 30,
         "  //   whole-number division:\n       how many times\n       rounds down, so -7 // 2\n       is "
         "-4\n"},
        {"a row's second pair goes on as a row of its own", "  >    greater than          <    less than\n",
         40, "  >    greater than\n  <    less than\n"},
        {"a row with one term only goes on four columns deeper", "  alpha beta gamma\n", 12,
         "  alpha beta\n      gamma\n"},
        {"an end-of-line comment goes on beneath its first word",
         "    >>> x = 1  # the first value that we keep here\n", 40,
         "    >>> x = 1  # the first value that we\n                 keep here\n"},
        {"a comment that starts past half the width begins a line of its own",
         "    ...     a = 5            # a variable inside the function\n", 40,
         "    ...     a = 5\n        # a variable inside the function\n"},
        {"a # in quotes begins no comment", "    >>> print(\"a # inside quotes\", \"is text\")\n", 40,
         "    >>> print(\"a # inside quotes\", \"is\n        text\")\n"},
        {"nor does one in a whole-line comment", "    # a note that goes on and on\n", 20,
         "    # a note that\n        goes on and\n        on\n"},
        {"inline code is placed whole", "If you write `if x = 5:` Python answers\n", 20,
         "If you write\n`if x = 5:` Python\nanswers\n"},
        {"with the characters that touch it, its spaces kept", "such as `[1, 2,  3]`. The list\n", 18,
         "such as\n`[1, 2,  3]`. The\nlist\n"},
        {"in a list item too", "- use `len(x) + 1` to count\n", 16, "- use\n  `len(x) + 1`\n  to count\n"},
        {"inline code wider than a line is cut", "x `print(1, 2)`\n", 10, "x\n`print(1, \n2)`\n"},
        {"backticks pair on their own line only", "one `two\nthree` four\n", 9, "one `two\nthree`\nfour\n"},
        {"an empty pair is no code", "a `` b c`\n", 6, "a `` b\nc`\n"},
        {"inline code is no mark in an example", "    x `a b`\n", 9, "    x `a\n    b`\n"},
        {"at a terminal a page's passage is left out with the blank line after it",
         "One.\n\n[At a terminal]\nSpace and q.\n[End]\n\n[In the page]\nPage Up.\n[End]\n\nTwo.\n", 80,
         "One.\n\n[At a terminal]\nSpace and q.\n[End]\n\nTwo.\n"},
        {"also where nothing follows it", "One.\n\n[In the page]\nPage Up.\n[End]", 80, "One.\n\n"},
        {"a mark line is never joined to a paragraph",
         "Some text here and there\n[At a terminal]\nmore\n[End]\n", 15,
         "Some text here\nand there\n[At a terminal]\nmore\n[End]\n"},
        {"a mark out of place is a line of text", "[At a terminal]\nq\n[In the page]\n[End]\n[End]\n", 80,
         "[At a terminal]\nq\n[In the page]\n[End]\n[End]\n"},
        {"a passage left open closes at the next heading", "[In the page]\nx\n\nNext\n----\ny\n", 80,
         "Next\n----\ny\n"},
        {"an indented [End] is an example's line", "[In the page]\n    [End]\n[End]\n\nText\n", 80, "Text\n"},
        {"an underline is cut to the width", "Title\n==========\n\n----------\n", 6,
         "Title\n======\n\n------\n"},
        {"wide characters take two columns", "\xe4\xb8\xad\xe6\x96\x87 \xe4\xb8\xad\xe6\x96\x87\n", 6,
         "\xe4\xb8\xad\xe6\x96\x87\n\xe4\xb8\xad\xe6\x96\x87\n"},
        {"a wide character with no room at the continuation goes on at column 0",
         "  a\xe4\xb8\xad\xe4\xb8\xad\n", 2, "a\n\xe4\xb8\xad\n\xe4\xb8\xad\n"},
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
        {"but for a page's passage", "[In the page]\nPage Up.\n[End]\n\nText\n", 0, "Text\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lay_out_document(c.document, c.width), c.laid_out) << c.what;
    }
}

// The page's reading, from the same blocks: what the browser fills to its pane's width, and what
// it must keep as written.
TEST(DocumentHtml, ShowsTheBlocksAsTheirElements) {
    // clang-format off
    const std::string sample =
        "Lists\n"
        "=====\n"
        "\n"
        "A list keeps several values in order, between square brackets, such as\n"
        "`[1, 2, 3]`. The backticks only mark the code: <they> & \"are\" not typed.\n"
        "\n"
        "\n"
        "Making a list\n"
        "-------------\n"
        "\n"
        "    >>> numbers = [1, 2, 3]\n"
        "    >>> len(numbers)\n"
        "    3\n"
        "\n"
        "    >>> print(\"a < b\")\n"
        "    a < b\n"
        "\n"
        "  len       counts the items\n"
        "  append    adds one at the end, and goes on\n"
        "            in the next line\n"
        "  >    greater than          <    less than\n"
        "\n"
        "- A list starts at index 0,\n"
        "  which `numbers[0]` reads.\n"
        "- Square brackets make it.\n"
        "\n"
        "[At a terminal]\n"
        "Space shows the next page of this document, and q takes you back to the\n"
        "lesson.\n"
        "[End]\n"
        "\n"
        "[In the page]\n"
        "Page Up and Page Down scroll this reading while you type on.\n"
        "[End]\n"
        "\n"
        "\n"
        "In Zelvane\n"
        "----------\n"
        "\n"
        "Type this line and press Enter:\n"
        "\n"
        "    main()\n";
    // The first heading, Lists, is not here because it is expected as the title. Lines of one
    // paragraph, list item or description are joined by a space. Each example loses its four
    // columns of indentation, and the blank line between the first two makes them separate blocks.
    // The table row with two pairs gives four cells where the others give two. The page's passage
    // keeps its marks as text, while the terminal's leaves no trace.
    const std::string sample_body =
        "<p>A list keeps several values in order, between square brackets, such as <code>[1, 2, 3]</code>. The backticks only mark the code: &lt;they&gt; &amp; &quot;are&quot; not typed.</p>\n"
        "<h3 id=\"making-a-list\">Making a list</h3>\n"
        "<pre>&gt;&gt;&gt; numbers = [1, 2, 3]\n"
        "&gt;&gt;&gt; len(numbers)\n"
        "3</pre>\n"
        "<pre>&gt;&gt;&gt; print(&quot;a &lt; b&quot;)\n"
        "a &lt; b</pre>\n"
        "<table>\n"
        "<tr><td>len</td><td>counts the items</td></tr>\n"
        "<tr><td>append</td><td>adds one at the end, and goes on in the next line</td></tr>\n"
        "<tr><td>&gt;</td><td>greater than</td><td>&lt;</td><td>less than</td></tr>\n"
        "</table>\n"
        "<ul>\n"
        "<li>A list starts at index 0, which <code>numbers[0]</code> reads.</li>\n"
        "<li>Square brackets make it.</li>\n"
        "</ul>\n"
        "<div class=\"passage\">\n"
        "<p class=\"mark\">[In the page]</p>\n"
        "<p>Page Up and Page Down scroll this reading while you type on.</p>\n"
        "<p class=\"mark\">[End]</p>\n"
        "</div>\n"
        "<h3 id=\"in-zelvane\">In Zelvane</h3>\n"
        "<p>Type this line and press Enter:</p>\n"
        "<pre>main()</pre>\n";
    // clang-format on
    struct HtmlCase {
        const char* what;
        std::string document;
        // Filled from a first line underlined with =. In the second row the first line is
        // underlined with -, so the title is empty and that heading stays in the body.
        std::string title;
        std::string body;
    };
    // An id is the heading in small letters with one hyphen between words, so the comma and space
    // after More give a single hyphen; the second Notes gets -2. In the last row the tab reaches
    // column 8, and taking off the example's four columns leaves four spaces before x.
    const HtmlCase cases[] = {
        {"every block, the page's passage shown and the terminal's left out", sample, "Lists", sample_body},
        {"ids unique, = headings as h2, no title but on the first line",
         "Notes\n-----\n\nNotes\n-----\n\nMore, and more\n==============\n", "",
         "<h3 id=\"notes\">Notes</h3>\n<h3 id=\"notes-2\">Notes</h3>\n<h2 id=\"more-and-more\">More, and "
         "more</h2>\n"},
        {"a passage left open closes at the heading",
         "[In the page]\nx\n\nNext\n----\n\n[At a terminal]\nq\n\nLast\n----\n", "",
         "<div class=\"passage\">\n<p class=\"mark\">[In the page]</p>\n<p>x</p>\n</div>\n<h3 "
         "id=\"next\">Next</h3>\n"
         "<h3 id=\"last\">Last</h3>\n"},
        {"CRLF and tabs read as at a terminal", "T & U\r\n=====\r\n\r\n\tx = 1\r\n", "T & U",
         "<pre>    x = 1</pre>\n"},
    };
    for (const HtmlCase& c : cases) {
        const DocumentHtml html = document_html(c.document);
        EXPECT_EQ(html.title, c.title) << c.what;
        EXPECT_EQ(html.body, c.body) << c.what;
    }
}

std::string contents(const std::filesystem::path& file) {
    // Binary mode keeps carriage returns as they are in the file. A file that cannot be opened
    // gives an empty string, which the caller has to reject.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool is_underline(std::string_view line) {
    // The test for empty comes first because line[0] is read after it. A list item such as "- six"
    // has other characters too and is no underline.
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
    // Walks both texts side by side. A turn meets a line break of the document that became a
    // space, the same character in both, or a break that the layout added. If "One two\nthree" is
    // laid out as "One\ntwo three", the break at offset 3 is an added one that falls on a space,
    // and the document's line break at offset 7 is a joined one.
    while (at < document.size() && placed < laid_out.size()) {
        const char wanted = document[at];
        if (wanted == '\n' && laid_out[placed] == ' ') {
            // Lines joined as one paragraph.
            ++line;
            // The next line's own indentation is passed too: the second line of a list item is
            // indented beneath the text, yet joined by a single space.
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
            // Skips the part past the width but leaves placed on the line break, which the next
            // turn matches with the underline's own. For ten signs cut to six, six are matched and
            // four skipped here.
            at = from + this_line.size();
            continue;
        }
        // The space may also be the character matched just before: inline code too wide for a line
        // is cut after its space, which stays at the line's end, and wanted is then the first
        // character of the next word.
        if (wanted != ' ' && (at == 0 || document[at - 1] != ' ')) return fault();
        // Passes the whole run of spaces in the document, and in the layout the line break with
        // the indentation after it, whatever its depth.
        at = std::min(document.find_first_not_of(' ', at), document.size());
        placed = std::min(laid_out.find_first_not_of(' ', placed + 1), laid_out.size());
    }
    // Both texts must be used up together, or words lost or added at the end would go unnoticed.
    return at == document.size() && placed == laid_out.size() ? std::string() : fault() + ", at the end";
}

TEST(DocumentLayout, EveryDocumentIsBrokenOnlyAtSpacesAndFitsTheWidth) {
    const std::filesystem::path lessons_dir = ZELVANE_LESSONS_DIR;
    for (const LessonDocument& row : lesson_documents) {
        const std::string document = contents(lessons_dir / row.document);
        // An empty text would pass the checks below, so a file that cannot be read has to stop the
        // test here.
        ASSERT_FALSE(document.empty()) << row.document;
        // Unbroken, as a terminal shows it: without the page's passages.
        const std::string unbroken = lay_out_document(document, 0);
        for (const std::size_t width : {40, 80, 120}) {
            SCOPED_TRACE(std::string(row.document) + " at " + std::to_string(width) + " columns");
            const std::string laid_out = lay_out_document(document, width);
            // Compared with unbroken, not with document: a passage for the page is missing from
            // the layout at any width and would count as a fault.
            EXPECT_EQ(break_not_at_a_space(unbroken, laid_out), "");
            // Written within 80 columns, the documents need no break there.
            if (width >= 80) {
                EXPECT_EQ(laid_out, unbroken);
            }
            std::istringstream lines(laid_out);
            for (std::string line; std::getline(lines, line);) EXPECT_LE(utf8::columns(line), width) << line;
        }
    }
}

}  // namespace
}  // namespace zelvane
