// Lessons 1 and 7 and what every lesson shares: the opening step and the closing prompt.
#include <gtest/gtest.h>

#include <string>

#include "console/session.h"

namespace zelvane::testing {
namespace {

const std::string video = "https://www.youtube.com/watch?v=rfscVS0vtbw";
// An owned string, so that it can stand in the vectors compared with console.opened.
const std::string python_document(document_of(pythons));

TEST(Pythons, OpensTheVideoThenTheDocumentEachAfterAnEnter) {
    // "1" answers the menu, "anything" the first prompt, the empty line the second and "main()"
    // the closing one. The typed word is echoed and otherwise changes nothing.
    const auto console = play({"1", "anything", "", "main()"});
    EXPECT_EQ(console.transcript,
              enter_lesson("1") + "First watch this video. Press enter...anything\n<clear><open " + video +
                  ">Press enter once finished...\n<clear>" + opening_of(pythons) + finished + back_to_menu);
    EXPECT_EQ(console.opened, (std::vector<std::string>{video, python_document}));
}

TEST(ClosingPrompt, AcceptsOnlyMainWithItsParentheses) {
    // "7" and the empty line pass the menu and the opening step. The next five lines are refused
    // and the last "main()" is accepted.
    const auto console = play({"7", "", " main()", "main() ", "Main()", "main", "", "main()"});
    std::string expected =
        enter_lesson("7") + opening_of(whileloop_ifelse) + "press enter to continue..\n<clear>";
    const std::string prompt = "\n " + finished;
    // Must list the refused lines in the order of the script above, since each adds a prompt, its
    // own echo and a retry to the expected text.
    for (const char* wrong : {" main()", "main() ", "Main()", "main", ""}) {
        expected += prompt + wrong + "\nRetry\n\n";
    }
    EXPECT_EQ(console.transcript, expected + prompt + back_to_menu);
}

TEST(OpeningStep, TextTypedBeforeEnterIsDropped) {
    const auto console = play({"7", "print('x')", "main()"});
    EXPECT_EQ(console.transcript, enter_lesson("7") + opening_of(whileloop_ifelse) +
                                      "press enter to continue..print('x')\n<clear>\n " + finished +
                                      back_to_menu);
}

TEST(Lessons, TakingALessonAgainStartsItFromItsFirstStep) {
    const auto console = play({"1", "", "", "main()", "1", "", "", "main()"});
    // The second visit opens the video again before the document, so the step reached in the first
    // visit must not carry over.
    EXPECT_EQ(console.opened, (std::vector<std::string>{video, python_document, video, python_document}));
}

TEST(Lessons, EndOfInputAtEachPromptEndsOnAFreshLine) {
    // In both lessons the scripts below stop one prompt later each time. A newline before <clear>
    // is the echo of an empty line, while the last newline is written because the input ended with
    // the cursor still on the prompt's line.
    const std::string lesson7 =
        enter_lesson("7") + opening_of(whileloop_ifelse) + "press enter to continue..";
    EXPECT_EQ(play({"7"}).transcript, lesson7 + "\n");
    EXPECT_EQ(play({"7", ""}).transcript, lesson7 + "\n<clear>\n " + finished + "\n");
    const std::string lesson1 = enter_lesson("1") + "First watch this video. Press enter...";
    EXPECT_EQ(play({"1"}).transcript, lesson1 + "\n");
    EXPECT_EQ(play({"1", ""}).transcript,
              lesson1 + "\n<clear><open " + video + ">Press enter once finished...\n");
    EXPECT_EQ(play({"1", "", ""}).transcript, lesson1 + "\n<clear><open " + video +
                                                  ">Press enter once finished...\n<clear>" +
                                                  opening_of(pythons) + finished + "\n");
}

}  // namespace
}  // namespace zelvane::testing
