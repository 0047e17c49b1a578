/*
 * Drives the whole program from the menu with scripted lines and compares what the console
 * recorded: the transcript, the opened documents and the depth of each read. Refused lines leave
 * the screen standing and print the menu again below their message, while an accepted choice
 * clears the screen and enters its lesson. When the script runs out, the menu ends the line it was
 * on, which is why expected texts that stop there close with a newline.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/session.h"

namespace zelvane::testing {
namespace {

// Follows the conversion message, which names the refused line, and comes before the menu.
const std::string not_a_number_tail =
    "You entered letters, spaces, or a combination of illegal characters, Please try again \n\n";

TEST(Menu, EndOfInputAtTheMenuEndsOnAFreshLine) {
    EXPECT_EQ(play({}).transcript, "<clear>" + menu_screen + "\n");
}

TEST(Menu, RefusalsKeepTheScreenAndShowTheMenuBelowThem) {
    // The first two lines are no numbers and get the conversion message; the other five are
    // numbers outside 1 to 7, among them one of thirty digits. <clear> appears once, at the start,
    // so no refusal wipes the screen.
    const auto console = play({"abc", "", "8", "0", "-2", std::string(30, '9'), "1_0"});
    const std::string conversion = "invalid literal for int() with base 10: ";
    const std::string range = "Choose between 1 and 7\n\n";
    EXPECT_EQ(console.transcript,
              "<clear>" + menu_screen + "abc\n" + conversion + "'abc'\n" + not_a_number_tail + menu_screen +
                  "\n" + conversion + "''\n" + not_a_number_tail + menu_screen + "8\n" + range + menu_screen +
                  "0\n" + range + menu_screen + "-2\n" + range + menu_screen + std::string(30, '9') + "\n" +
                  range + menu_screen + "1_0\n" + range + menu_screen + "\n");
}

TEST(Menu, ConversionMessageShowsTheWholeLineCutAfter200Characters) {
    struct Case {
        std::string line;
        std::string shown;
    };
    // The limit of 200 counts the shown form, with its opening quote and escapes. 300 letters
    // leave a quote and 199 letters, without a closing quote. 198 letters and a tab give 1 + 198
    // characters and then just the backslash of \t, so the cut may fall inside an escape. Blanks
    // round " 3.5 " are kept.
    const Case cases[] = {
        {std::string(300, 'x'), std::string("'").append(199, 'x')},
        {" 3.5 ", "' 3.5 '"},
        {"it's", "\"it's\""},
        {std::string(98, 'a') + "\t\t", std::string("'").append(98, 'a') + "\\t\\t'"},
        {std::string(198, 'a') + "\t", std::string("'").append(198, 'a') + "\\"},
        {"\xff", "'\\udcff'"},
    };
    for (const Case& c : cases) {
        const auto console = play({c.line});
        EXPECT_EQ(console.transcript, "<clear>" + menu_screen + c.line + "\n" +
                                          "invalid literal for int() with base 10: " + c.shown + "\n" +
                                          not_a_number_tail + menu_screen + "\n")
            << c.line;
    }
}

TEST(Menu, AcceptedChoiceClearsTheScreenAndRunsItsLesson) {
    const auto console = play({" 7 ", "", "main()"});
    // The echo keeps the blanks round the 7, though they are ignored in reading the number.
    EXPECT_EQ(console.transcript, enter_lesson(" 7 ") + opening_of(whileloop_ifelse) +
                                      "press enter to continue..\n<clear>\n " + finished + back_to_menu);
}

TEST(Menu, EveryTopicOpensItsOwnDocument) {
    for (std::size_t number = 1; number <= lesson_documents.size(); ++number) {
        // Lesson 1 needs both empty lines to reach its document. The other lessons have opened
        // theirs by then, and the second empty line goes to their next prompt.
        const auto console = play({std::to_string(number), "", ""});
        ASSERT_FALSE(console.opened.empty()) << number;
        // The last opened entry is compared, because lesson 1 opens its video before its document.
        EXPECT_EQ(console.opened.back(), lesson_documents[number - 1].document);
    }
}

TEST(Menu, ManyTripsBetweenMenuAndLessonsReturnEachTime) {
    constexpr std::size_t trips = 10'000;
    std::vector<std::string> lines;
    // One trip is the choice, the Enter of the opening step and the closing "main()".
    for (std::size_t i = 0; i < trips; ++i) lines.insert(lines.end(), {"7", "", "main()"});
    const auto console = play(lines);
    EXPECT_TRUE(console.script_used_up());
    EXPECT_EQ(console.opened.size(), trips);
    // Three reads a trip, the first at the menu, and one more there at the end of input: the menu
    // after the last trip reads at the same depth as the first one did.
    ASSERT_EQ(console.read_depths.size(), 3 * trips + 1);
    // Would differ if each return to the menu were a further nested call, since the stack would
    // then grow with every trip. The size check above, for 30'001 reads, also makes sure that
    // there is a first and a last entry.
    EXPECT_EQ(console.read_depths.back(), console.read_depths.front());
}

}  // namespace
}  // namespace zelvane::testing
