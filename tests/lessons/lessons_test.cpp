// The five exercise lessons, from the end of their opening step to the return to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/session.h"

namespace zelvane::testing {
namespace {

// Plays lesson `number` with `lines` typed after its opening step, and returns the transcript
// from there on.
std::string exercise(int number, std::vector<std::string> lines) {
    // The number answers the menu and the empty line passes the opening step, so exercise(2,
    // {"x"}) plays "2", "", "x". This fits lessons with a single opening prompt; lesson 1 has two
    // and opens a video first.
    lines.insert(lines.begin(), {std::to_string(number), ""});
    const ScriptedConsole console = play(std::move(lines));
    // Lessons count from 1 but lesson_documents from 0, hence number - 1.
    const std::string opening = enter_lesson(std::to_string(number)) + "<open " +
                                std::string(lesson_documents[number - 1].document) +
                                ">press enter to continue..\n<clear>";
    // Checks the opening here for each lesson played through this helper, so the tests below can
    // leave it out of their expected text. A mismatch is recorded as a failure and the test goes
    // on.
    EXPECT_EQ(console.transcript.substr(0, opening.size()), opening);
    return console.transcript.substr(opening.size());
}

// ---- Lesson 2: Print Statements

// clang-format off
const std::string print_prompt =
    "Try it for yourself.\n"
    " type      print(\"\")       with any word within the parantheses\n\n";
// These texts are compared byte for byte. Spelling, double blanks and the blank before a newline
// are part of what is expected, so tidying them here makes the tests fail.
const std::string retype =
    "please retype. Make sure it is like this example, no extra spaces or parantheses:  print(\"word\") \n\n";
// clang-format on

TEST(PrintStatements, SaysWhatTheCallWouldPrint) {
    struct Case {
        std::string line;
        std::string said;
    };
    // The expected text is the line with each print(" and each ") taken out, in one pass, and the
    // rest kept, blanks included. For print("hi"")) the removal leaves hi") and the pair that has
    // now come together stays. A missing closing part, as in print("hi, is accepted.
    const Case cases[] = {
        {"print(\"hello\")", "hello"},
        {"print(\"\")", ""},
        {"print(\"hi", "hi"},
        {"   print(\"x\")  ", "   x  "},
        {"print(\"a\") and print(\"b\")", "a and b"},
        {"print(\"hi\"\"))", "hi\")"},
        {"print(\"print(\"\"))x\")", ")x"},
    };
    for (const Case& c : cases) {
        // The typed line appears first as its echo, then what the call would print, then a blank
        // line before the closing prompt.
        EXPECT_EQ(exercise(2, {c.line, "main()"}),
                  print_prompt + c.line + "\n" + c.said + "\n\n" + finished + back_to_menu)
            << c.line;
    }
}

TEST(PrintStatements, RefusesLinesWithoutTheCallOpening) {
    // Each refused line lacks the exact characters print(" because of a capital letter, single
    // quotes, a blank before the parenthesis or no text at all. After a refusal the whole prompt
    // is shown again, not just the retype message.
    EXPECT_EQ(exercise(2, {"Print(\"x\")", "print('x')", "print (\"x\")", "", "print(\"ok\")", "main()"}),
              print_prompt + "Print(\"x\")\n" + retype + print_prompt + "print('x')\n" + retype +
                  print_prompt + "print (\"x\")\n" + retype + print_prompt + "\n" + retype + print_prompt +
                  "print(\"ok\")\nok\n\n" + finished + back_to_menu);
}

// ---- Lesson 3: Objects & Operators

const std::string ask_first = "Enter a number between 1 and 9 or a single letter\n";
// Shown after the first answer whatever its length, because the two answers are judged together.
const std::string ask_second = "Enter another\n";
// clang-format off
const std::string too_long =
    "I checked the length of your input and it is greater than 1 meaning you didn't type in what was asked for. Try again \n\n \n";
// A fixed text that does not depend on the answers: in1 and in2 stand in it as names and are not
// replaced by what was typed.
const std::string code_line =
    "\n\n"
    "This is how it looks altogether: \n"
    "print('I combine '+str(in1) +' and '+ str(in2)+' by just converting both to a string: '+str(in1)+str(in2))\n"
    "Notice that spaceing matters when printing\n\n";
// clang-format on

std::string combined(const std::string& first, const std::string& second) {
    return ask_first + first + "\n" + ask_second + second + "\n\nI combine " + first + " and " + second +
           " by just converting both to a string: " + first + second + "\n" + code_line + "\n" + finished +
           back_to_menu;
}

TEST(ObjectsOperators, CombinesTwoOneCharacterAnswers) {
    // Length is counted in characters, not bytes: a two-byte and a three-byte UTF-8 character each
    // pass as one, and so does the lone byte \xff, which is not valid UTF-8. An empty answer
    // passes too, so the rule is at most one character. The bytes must come back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3", "x"}, {"", ""}, {"0", " "}, {"\xc3\xa9", "-"}, {"\xff", "\xe4\xb8\x80"}};
    for (const auto& [first, second] : cases) {
        EXPECT_EQ(exercise(3, {first, second, "main()"}), combined(first, second)) << first << second;
    }
}

TEST(ObjectsOperators, AsksForBothAgainWhenEitherIsLonger) {
    // The first answer "12" is already too long, yet the second question still follows. The
    // refusal comes after both answers.
    const std::string asked_twice = ask_first + "12\n" + ask_second + "x\n" + too_long;
    // The rounds are too long in the first answer, the second, both, and then the first again: "e"
    // followed by a combining mark looks like one letter but counts as two characters. The answers
    // "1" and "2" end the loop.
    EXPECT_EQ(exercise(3, {"12", "x", "a", "bc", "ab", "cd", "e\xcc\x81", "1", "1", "2", "main()"}),
              asked_twice + ask_first + "a\n" + ask_second + "bc\n" + too_long + ask_first + "ab\n" +
                  ask_second + "cd\n" + too_long + ask_first + "e\xcc\x81\n" + ask_second + "1\n" + too_long +
                  combined("1", "2"));
}

// ---- Lesson 4: Modules

// clang-format off
const std::string modules_intro = "Try using this method of the popular module \"Time\": sleep(5)\n\n";
// Stage a, shown again after each refused line and after each declined wish to leave. The same
// holds for stages b and c below.
const std::string stage_a =
    "\n Type \"sleep(5)\" without the quotes to make the program do nothing for 5 seconds\n";
// Shown once on the way from stage a to stage b and not repeated with stage b's prompt, which is
// why it is a constant of its own.
const std::string error_lines =
    " It didn't work because of this error: local variable 'sleep' referenced before assignment\n"
    " You need to first import the module 'Time' to be able to use it's function 'sleep' in your program\n";
const std::string stage_b =
    "\nLet's first import the sleep method from the time module:\n Type 'from time import sleep'\n";
const std::string stage_c = " You did it! now type 'sleep(5)' again to witness the magic\n";
const std::string confirm = "are you sure you want to go to the main menu? y or n \n";
// The lesson goes back to the menu by itself after the pauses, with no closing prompt, so scripts
// that reach this text need no final "main()". The last newline comes from the end of input at the
// menu.
const std::string ending =
    "<pause 5>And 5 seconds have passed, good job!\n\n"
    "<pause 2>you are finished with this topic!\n"
    "<pause 3><clear>" + menu_screen + "\n";
// clang-format on

TEST(Modules, RunsItsThreeStagesThenPausesFiveTwoAndThreeSeconds) {
    // Two lines with a stray blank are refused in stage a before the exact "sleep(5)" moves on;
    // stages b and c each refuse one line. Stage a answers "please retype", the other two "try
    // again".
    const std::vector<std::string> lines = {
        " sleep(5)", "sleep(5) ", "sleep(5)", "import time", "from time import sleep",
        "sleep(6)",  "sleep(5)"};
    std::vector<std::string> typed = {"4", ""};
    typed.insert(typed.end(), lines.begin(), lines.end());
    // Played once here for the recorded pauses and once more through exercise() for the text,
    // since exercise() returns no console.
    const ScriptedConsole console = play(typed);
    EXPECT_EQ(console.pauses, (std::vector<int>{5, 2, 3}));
    EXPECT_EQ(exercise(4, lines), modules_intro + stage_a + " sleep(5)\nplease retype\n\n" + stage_a +
                                      "sleep(5) \nplease retype\n\n" + stage_a + "sleep(5)\n<clear>" +
                                      error_lines + stage_b + "import time\ntry again\n" + stage_b +
                                      "from time import sleep\n<clear>" + stage_c + "sleep(6)\ntry again\n" +
                                      stage_c + "sleep(5)\n" + ending);
}

TEST(Modules, MainAsksForConfirmationAndAnythingButYStaysInTheStage) {
    // In stage a the answers "n", "Y", "yes" and an empty line all decline, so the confirmation
    // wants exactly a small "y". Declining shows the prompt of the current stage again: stages b
    // and c are neither left nor restarted.
    EXPECT_EQ(exercise(4, {"main()", "n", "main()", "Y", "main()", "yes", "main()", "", "sleep(5)", "main()",
                           "n", "from time import sleep", "main()", "no", "sleep(5)"}),
              modules_intro + stage_a + "main()\n" + confirm + "n\n" + stage_a + "main()\n" + confirm +
                  "Y\n" + stage_a + "main()\n" + confirm + "yes\n" + stage_a + "main()\n" + confirm + "\n" +
                  stage_a + "sleep(5)\n<clear>" + error_lines + stage_b + "main()\n" + confirm + "n\n" +
                  stage_b + "from time import sleep\n<clear>" + stage_c + "main()\n" + confirm + "no\n" +
                  stage_c + "sleep(5)\n" + ending);
}

TEST(Modules, YAtTheConfirmationLeavesAtOnceFromEveryStage) {
    // The menu follows the cleared screen directly, without an ending message. The last newline
    // belongs to the end of input at that menu.
    const std::string leave = "main()\n" + confirm + "y\n<clear>" + menu_screen + "\n";
    EXPECT_EQ(exercise(4, {"main()", "y"}), modules_intro + stage_a + leave);
    EXPECT_EQ(exercise(4, {"sleep(5)", "main()", "y"}),
              modules_intro + stage_a + "sleep(5)\n<clear>" + error_lines + stage_b + leave);
    // Played without exercise() because the pauses are needed too. The transcript therefore still
    // holds the opening step, and its end is compared instead of the whole.
    std::vector<std::string> at_c = {"4", "", "sleep(5)", "from time import sleep", "main()", "y"};
    const ScriptedConsole console = play(at_c);
    // Leaving from the last stage must not run the pauses that belong to the finished lesson.
    EXPECT_TRUE(console.pauses.empty());
    EXPECT_TRUE(console.transcript.ends_with(stage_c + leave));
}

TEST(Modules, TakingItAgainStartsOverAndShowsTheErrorAgain) {
    const ScriptedConsole console =
        play({"4", "", "sleep(5)", "main()", "y", "4", "", "sleep(5)", "from time import sleep", "sleep(5)"});
    // Two equal entries: the document is opened again on the second visit.
    EXPECT_EQ(console.opened, (std::vector<std::string>(2, std::string(document_of(modules)))));
    // The second search starts one character after the first match, so it can succeed only on
    // another copy of the error. If the first search finds nothing, first + 1 wraps round to 0 and
    // the second search fails as well, so the check still holds.
    const std::size_t first = console.transcript.find(error_lines);
    EXPECT_NE(console.transcript.find(error_lines, first + 1), std::string::npos);
    // One set of pauses for two visits, because the first was left in stage b.
    EXPECT_EQ(console.pauses, (std::vector<int>{5, 2, 3}));
}

// ---- Lesson 5: Functions & Methods

// clang-format off
const std::string functions_intro =
    "Time to put this into practice. In the upcomming interaction, you will run a function that has already been defined in your own function on two objects you create.\n \n"
    " This is the predefined function:\n\n def multiply(a, b):\n      print(a * b)\n\n\n"
    " It is a basic multiplication function with two parameters. Parameters are placeholders - when you call this function, you must fill those placeholders with your own objects in order for it to run.\n\n"
    " Now, first things first, define a new function. call it \"multiplyFunction\" and make sure it is written correctly. Do not add any unecessary spaces or it will not work. This function does not take any parematers. \n"
    " Write the first line of the function that defines it:\n\n\n";
// Instructions are printed once when their step begins. Refused lines get a short retry message
// and not the instruction again.
const std::string define_a = " Now, using exactly 4 spaces, define a new variable a and equal it to 5\n\n\n";
const std::string define_b = " Now, using exactly 4 spaces, define a new variable2 b and equal it to 10\n\n\n";
const std::string add_call =
    " Now simply add to the third line of your function: exactly 4 spaces and \"multiply(a,b)\"\n\n\n";
const std::string run_it =
    "\n Finally, your function is ready to run. Go ahead and run it by typing \"multiplyFunction()\"\n\n";
// The listing is fixed: it shows a=5 and b=10 even when the learner typed blanks around the equals
// sign, and its answer is 5 * 10 = 50.
const std::string listing =
    "\n\ndef multiplyFunction():\n    a=5\n    b=10\n    multiply(a,b)\n Answer = 50\n\n\n\n" + finished + back_to_menu;
// clang-format on

TEST(FunctionsMethods, ShowsEachAcceptedLineAndTheFixedListing) {
    // Each assignment has two accepted spellings, with a blank on both sides of the equals sign or
    // with none. The four leading blanks are required in both.
    for (const auto& [a, b] : {std::pair{"    a = 5", "    b = 10"}, std::pair{"    a=5", "    b=10"}}) {
        // An accepted line stands twice in the expected text, once as the echo of the typing and
        // once as the lesson's own repetition. The last line, "multiplyFunction()", is echoed once
        // and followed by the listing.
        EXPECT_EQ(exercise(5, {"def multiplyFunction():", a, b, "    multiply(a,b)", "multiplyFunction()",
                               "main()"}),
                  functions_intro + "def multiplyFunction():\ndef multiplyFunction():\n" + define_a + a +
                      "\n" + a + "\n" + define_b + b + "\n" + b + "\n" + add_call +
                      "    multiply(a,b)\n    multiply(a,b)\n" + run_it + "multiplyFunction()\n" + listing);
    }
}

TEST(FunctionsMethods, RefusesEveryOtherLineWithTheStepsRetryMessage) {
    // The retry message of the later steps has a blank line after it. The first step's message
    // ends with a single newline, so it is written out in the expected text below.
    const std::string retry = "please retry\n\n";
    // Wrong lines include three or five leading blanks, a blank on one side of the equals sign, a
    // blank after the comma and a missing pair of parentheses. "main()" is refused in the middle
    // of the exercise like any wrong line, and is accepted at the closing prompt.
    EXPECT_EQ(
        exercise(5, {"def multiplyFunction(): ", "main()", "def multiplyFunction():", "   a = 5", "     a=5",
                     "    a =5", "main()", "    a=5", "    b= 10", "    b=10", "    multiply(a, b)",
                     "    multiply(a,b)", "multiplyFunction", "main()", "multiplyFunction()", "main()"}),
        functions_intro + "def multiplyFunction(): \nplease retry\nmain()\nplease retry\n" +
            "def multiplyFunction():\ndef multiplyFunction():\n" + define_a + "   a = 5\n" + retry +
            "     a=5\n" + retry + "    a =5\n" + retry + "main()\n" + retry + "    a=5\n    a=5\n" +
            define_b + "    b= 10\n" + retry + "    b=10\n    b=10\n" + add_call + "    multiply(a, b)\n" +
            retry + "    multiply(a,b)\n    multiply(a,b)\n" + run_it + "multiplyFunction\n" + retry +
            "main()\n" + retry + "multiplyFunction()\n" + listing);
}

TEST(FunctionsMethods, RefusesAnEmptyLineAtEveryStep) {
    const std::string retry = "please retry\n\n";
    // An empty line stands before each of the five accepted lines. It must neither pass a step nor
    // end the exercise, and it adds a bare newline as its echo.
    EXPECT_EQ(exercise(5, {"", "def multiplyFunction():", "", "    a=5", "", "    b=10", "",
                           "    multiply(a,b)", "", "multiplyFunction()", "main()"}),
              functions_intro + "\nplease retry\n" + "def multiplyFunction():\ndef multiplyFunction():\n" +
                  define_a + "\n" + retry + "    a=5\n    a=5\n" + define_b + "\n" + retry +
                  "    b=10\n    b=10\n" + add_call + "\n" + retry +
                  "    multiply(a,b)\n    multiply(a,b)\n" + run_it + "\n" + retry + "multiplyFunction()\n" +
                  listing);
}

// ---- Lesson 6: Lists & Dictionaries

// clang-format off
const std::string print_fourth =
    "\n Now using the print function, print out the 4th item in this list programatically. The name of this list is \"list\"\n";
// clang-format on

std::string attempt(const std::vector<std::string>& items, const std::string& shown,
                    const std::string& answer) {
    // Needs at least four items. The list text is handed in rather than built from the items, so
    // each case spells out the quoting it expects. The answer is echoed last, and the caller adds
    // the lesson's reply to it.
    return "Enter a word or number and it will be added to a list\n" + items[0] + "\nEnter another\n" +
           items[1] + "\nEnter another\n" + items[2] + "\nEnter one more\n" + items[3] +
           "\n\n This is your list: " + shown + "\n" + print_fourth + answer + "\n";
}

TEST(ListsDictionaries, ShowsTheListAndPrintsTheFourthItem) {
    struct Case {
        std::vector<std::string> items;
        std::string shown;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, "['a', 'b', 'c', 'd']"},
        {{"", "", "", ""}, "['', '', '', '']"},
        {{" 1 ", "x\ty", "back\\slash", "it's"}, "[' 1 ', 'x\\ty', 'back\\\\slash', \"it's\"]"},
        {{"\"q\"", "both'\"", "\xc3\xa9", "\xff"}, "['\"q\"', 'both\\'\"', '\xc3\xa9', '\\udcff']"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.items;
        lines.insert(lines.end(), {"print(list[3])", "main()"});
        EXPECT_EQ(exercise(6, lines), attempt(c.items, c.shown, "print(list[3])") + c.items[3] + "\n\n" +
                                          finished + back_to_menu);
    }
}

TEST(ListsDictionaries, AWrongAnswerStartsAFreshList) {
    // list[4] is refused because Python counts from 0 and the fourth item is list[3]. "print(list[
    // 3 ])" is valid Python but does not match the expected text. After each refusal four new
    // items are asked for, and the earlier ones do not appear in the new list.
    EXPECT_EQ(exercise(6, {"a", "b", "c", "d", "print(list[4])", "e", "f", "g", "h", "print(list[ 3 ])", "1",
                           "2", "3", "4", "print(list[3])", "main()"}),
              attempt({"a", "b", "c", "d"}, "['a', 'b', 'c', 'd']", "print(list[4])") + "Wrong iteration.\n" +
                  attempt({"e", "f", "g", "h"}, "['e', 'f', 'g', 'h']", "print(list[ 3 ])") +
                  "Wrong iteration.\n" +
                  attempt({"1", "2", "3", "4"}, "['1', '2', '3', '4']", "print(list[3])") + "4\n\n" +
                  finished + back_to_menu);
}

}  // namespace
}  // namespace zelvane::testing
