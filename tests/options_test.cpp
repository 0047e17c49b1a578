/*
 * Checks the answers to command-line arguments with facts that give the lesson folder as a plain
 * path. No arguments yield an empty result, and the tutorial goes on; one known argument yields
 * its text with status 0, and anything else a refusal with status 2. POSIX and Windows facts are
 * both passed in by hand, so the outcome does not depend on the system that runs the tests.
 */
#include "menu/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvane {
namespace {

// The version, the folder and the help facts appear word for word in the expected texts below, so
// a change here must be made there too.
const ProgramFacts posix{
    "9.8.7", "/usr/share/zelvane/lessons", {"Ctrl-D", "More in the manual page: man zelvane", ""}};
const ProgramFacts windows{"9.8.7", "C:\\Zelvane", {"Ctrl-Z then Enter", "More in README.txt.", "/?"}};

// clang-format off
const std::string posix_usage =
    "Usage: zelvane [--help | --version]\n"
    "\n"
    "Zelvane is a text-only tutorial for your first steps in Python. Choose one of\n"
    "its seven topics from the menu: each opens its lesson document in your\n"
    "desktop's viewer, then leads you through a short typing exercise.\n"
    "\n"
    "To leave, end the input: press Ctrl-D, or Ctrl-C at any time.\n"
    "\n"
    "The lesson documents are in\n"
    "  /usr/share/zelvane/lessons\n"
    "More in the manual page: man zelvane\n";
// clang-format on

std::string refusal(const std::string& reason) {
    // Puts the reason between the program's name and the hint, for example "zelvane: too many
    // arguments" and then the line naming --help.
    return "zelvane: " + reason + "\nTry 'zelvane --help' for more information.\n";
}

TEST(Options, NoArgumentsStartTheTutorial) {
    // The result converts to false when it holds no answer, for either system.
    EXPECT_FALSE(answer_options({}, posix));
    EXPECT_FALSE(answer_options({}, windows));
}

TEST(Options, AnswerAsTheLauncherDid) {
    struct Case {
        std::vector<std::string> arguments;
        // A reference, so the table names the shared facts without copying them.
        const ProgramFacts& facts;
        OptionsAnswer answer;
    };
    // Expected values stand in the order status, output, error, and one of the two texts is empty
    // in each case. Two arguments are refused for their number even when both are known, as with
    // "--help" and "--version". The unknown argument is quoted unchanged, including the é in
    // "--vérsion" and the empty one, shown as ''.
    const Case cases[] = {
        {{"--help"}, posix, {0, posix_usage, ""}},
        {{"--version"}, posix, {0, "zelvane 9.8.7\n", ""}},
        {{"--version"}, windows, {0, "zelvane 9.8.7\n", ""}},
        {{"--bogus"}, posix, {2, "", refusal("unrecognized argument '--bogus'")}},
        {{"-h"}, posix, {2, "", refusal("unrecognized argument '-h'")}},
        {{""}, posix, {2, "", refusal("unrecognized argument ''")}},
        {{"--vérsion"}, windows, {2, "", refusal("unrecognized argument '--vérsion'")}},
        {{"--help", "--version"}, posix, {2, "", refusal("too many arguments")}},
        {{"--version", "--bogus"}, windows, {2, "", refusal("too many arguments")}},
        // "/?" asks for help where the system's programs answer it, and is a stray argument elsewhere.
        {{"/?"}, posix, {2, "", refusal("unrecognized argument '/?'")}},
    };
    for (const Case& c : cases) {
        const std::optional<OptionsAnswer> answer = answer_options(c.arguments, c.facts);
        // Must be fatal: the lines after it dereference the result.
        ASSERT_TRUE(answer) << c.arguments.front();
        EXPECT_EQ(answer->status, c.answer.status) << c.arguments.front();
        EXPECT_EQ(answer->output, c.answer.output) << c.arguments.front();
        EXPECT_EQ(answer->error, c.answer.error) << c.arguments.front();
    }
}

TEST(Options, WindowsUsageTellsItsOwnKeysAndFolder) {
    // Run with the Windows facts, which name "/?" as a help argument; under the POSIX facts above
    // the same argument is refused.
    for (const std::string argument : {"--help", "/?"}) {
        const std::optional<OptionsAnswer> answer = answer_options({argument}, windows);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 0);
        // The key text from the facts is set into the sentence about leaving, in the place where
        // the POSIX usage has Ctrl-D.
        EXPECT_NE(answer->output.find("press Ctrl-Z then Enter, or Ctrl-C at any time.\n"),
                  std::string::npos);
        // One search across three lines also checks their order and that nothing stands between
        // them. On failure the whole usage is printed.
        EXPECT_NE(answer->output.find("The lesson documents are in\n  C:\\Zelvane\nMore in README.txt.\n"),
                  std::string::npos)
            << answer->output;
    }
}

}  // namespace
}  // namespace zelvane
