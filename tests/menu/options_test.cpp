/*
 * Checks how the command line is answered before the tutorial starts. answer_options gets the
 * arguments and a set of program facts, and returns either nothing, which lets the tutorial run,
 * or an exit status with text for output and for error. The facts are made up for two systems, so
 * both variants are tested wherever the tests run. One full usage text is compared exactly; the
 * remaining tests search the usage for the lines that depend on the facts.
 */
#include "menu/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zelvane {
namespace {

// Kept apart from posix so that the folder test below can combine it with other folders. It must
// stay above posix, because objects in one file are initialised in the order they are defined.
const platform::HelpFacts posix_help{"Ctrl-D", "More in the manual page: man zelvane", ""};
const ProgramFacts posix{"9.8.7", {"/usr/share/zelvane/lessons", true, true}, posix_help};
// The folder's two flags say whether the launcher named it and whether it holds the documents.
// Here it was not named but does hold them, and the usage still reads "are in".
const ProgramFacts windows{
    "9.8.7", {"C:\\Zelvane", false, true}, {"Ctrl-Z then Enter", "More in README.txt.", "/?"}};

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
    // Each refusal is one line with the reason and one that points to --help.
    return "zelvane: " + reason + "\nTry 'zelvane --help' for more information.\n";
}

TEST(Options, NoArgumentsStartTheTutorial) {
    // An empty optional means that there is nothing to answer.
    EXPECT_FALSE(answer_options({}, posix));
    EXPECT_FALSE(answer_options({}, windows));
}

TEST(Options, AnswerAsTheLauncherDid) {
    struct Case {
        std::vector<std::string> arguments;
        // Refers to one of the two constants above, which outlive the table.
        const ProgramFacts& facts;
        OptionsAnswer answer;
    };
    // An answer lists the exit status, the output and the error text: help and version give 0 and
    // output, refusals give 2 and error text. The number of arguments is judged first, so
    // "--version" with "--bogus" is "too many arguments" and the unknown one is not named. An
    // empty argument is refused and not treated as absent.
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
        // Stops the test before the empty optional would be dereferenced. The messages use
        // front(), so each case needs at least one argument.
        ASSERT_TRUE(answer) << c.arguments.front();
        EXPECT_EQ(answer->status, c.answer.status) << c.arguments.front();
        EXPECT_EQ(answer->output, c.answer.output) << c.arguments.front();
        EXPECT_EQ(answer->error, c.answer.error) << c.arguments.front();
    }
}

TEST(Options, WindowsUsageTellsItsOwnKeysAndFolder) {
    // Both spellings must lead to the same usage, as "/?" is the help argument given in the
    // Windows facts.
    for (const std::string argument : {"--help", "/?"}) {
        const std::optional<OptionsAnswer> answer = answer_options({argument}, windows);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 0);
        EXPECT_NE(answer->output.find("press Ctrl-Z then Enter, or Ctrl-C at any time.\n"),
                  std::string::npos);
        // Searched as one piece, so the folder must follow its heading directly and the README
        // line must come right after it.
        EXPECT_NE(answer->output.find("The lesson documents are in\n  C:\\Zelvane\nMore in README.txt.\n"),
                  std::string::npos)
            << answer->output;
    }
}

// Where the documents are not, the usage says so, and what to do: the installed command's folder
// is gone, or the program was started in another.
TEST(Options, UsageSaysWhetherTheDocumentsAreThere) {
    // Covers the four combinations of the two flags. Whether the documents are there picks the
    // heading. When they are missing, who named the folder picks the advice: reinstall for the
    // launcher's folder, start elsewhere for the current one.
    struct Case {
        std::string_view folder;
        bool named_by_launcher;
        bool holds_documents;
        std::string_view told;
    };
    // clang-format off
    const Case cases[] = {
        {"/opt/z/share/zelvane/lessons", true, true,
         "The lesson documents are in\n"
         "  /opt/z/share/zelvane/lessons\n"},
        {"/opt/z/share/zelvane/lessons", true, false,
         "The lesson documents are looked for in\n"
         "  /opt/z/share/zelvane/lessons\n"
         "but are missing: reinstall Zelvane.\n"},
        {"/home/me/src/zelvane/lessons", false, true,
         "The lesson documents are in\n"
         "  /home/me/src/zelvane/lessons\n"},
        {"/home/me/src/zelvane", false, false,
         "The lesson documents are looked for in\n"
         "  /home/me/src/zelvane\n"
         "but are not there: start zelvane in the folder that holds them.\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Takes the POSIX help facts with each folder, so that the manual page line after the
        // folder is the same in the four cases.
        const ProgramFacts facts{
            "9.8.7", {std::string(c.folder), c.named_by_launcher, c.holds_documents}, posix_help};
        const std::optional<OptionsAnswer> answer = answer_options({"--help"}, facts);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 0);
        // The blank line before and the manual line after pin both ends of the passage. Without
        // the latter, a usage that wrongly added "but are missing" after the folder would still
        // match the first case.
        const std::string told = "\n\n" + std::string(c.told) + "More in the manual page: man zelvane\n";
        EXPECT_NE(answer->output.find(told), std::string::npos) << answer->output;
    }
}

}  // namespace
}  // namespace zelvane
