// The program at a terminal as a person uses it: lines edited and recalled, text wrapped at
// words, pauses that show nothing, and the terminal left as it was found.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/poll_until.h"
#include "terminal/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using zelvane::testing::fresh_settings;
using zelvane::testing::reach_the_five_second_pause;
using zelvane::testing::same_settings;
using zelvane::testing::Terminal;
using zelvane::testing::TerminalSetup;

constexpr const char* selection = "\n Selection:  ";
constexpr const char* left = "\x1b[D";
constexpr const char* up = "\x1b[A";
constexpr const char* home = "\x1b[1~";
constexpr const char* delete_key = "\x1b[3~";

// The menu's refusal of `shown`, a line that is not a number, in the taught language's notation.
std::string refusal_of(const std::string& shown) {
    return "invalid literal for int() with base 10: " + shown + "\r\n";
}

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

TerminalSetup with_environment(Environment environment) {
    TerminalSetup setup;
    setup.environment = std::move(environment);
    return setup;
}

TerminalSetup with_columns(unsigned short columns) {
    TerminalSetup setup;
    setup.columns = columns;
    return setup;
}

std::string repeated(const std::string& keys, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += keys;
    return all;
}

// Waits for each text in turn and types the keys that go with it; then waits for `last`.
using Steps = std::vector<std::pair<std::string, std::string>>;
void walk(Terminal& terminal, const Steps& steps, const std::string& last) {
    for (const auto& [shown, keys] : steps) {
        ASSERT_TRUE(terminal.wait_for(shown)) << terminal.screen;
        terminal.type(keys);
    }
    EXPECT_TRUE(terminal.wait_for(last)) << terminal.screen;
}

// Opening lesson `number` from the menu and reading on past its document.
Steps into_lesson(char number) {
    return {{selection, std::string(1, number) + "\r"}, {"press enter to continue..", "\r"}};
}

Steps followed_by(Steps first, const Steps& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST(LineEditing, LinesMendedRecalledAndIndentedAreAccepted) {
    struct Case {
        const char* name;
        Steps steps;
        std::string accepted;  // shown only once the last line was accepted
    };
    const Case cases[] = {
        {"a typo in the print lesson mended with Left and an insert",
         followed_by(into_lesson('2'), {{"with any word within the parantheses",
                                         "print(\"hllo\")" + repeated(left, 5) + "e\r"}}),
         "hello\r\n\r\n"},
        {"a refused menu line recalled with Up and mended with Home and Delete",
         Steps{{selection, "x7\r"},
               {refusal_of("'x7'"), ""},
               {selection, std::string(up) + home + delete_key + "\r"}},
         "press enter to continue.."},
        {"Ctrl-Space, which does nothing, around a menu choice",
         Steps{{selection,
                "\0"s
                "7\0\r"s}},
         "press enter to continue.."},
        {"two lines pasted at once, answered in turn",
         Steps{{selection, "x7\ry8\r"}, {refusal_of("'x7'"), ""}}, refusal_of("'y8'")},
        {"the functions lesson's assignment indented with Tab",
         followed_by(into_lesson('5'),
                     {{"that defines it:", "def multiplyFunction():\r"}, {"equal it to 5", "\ta = 5\r"}}),
         "equal it to 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        walk(terminal, c.steps, c.accepted);
    }
}

// Each character the lesson receives is the one typed, whatever the locale says: the editor
// reads bytes itself, and a byte that is no UTF-8 reaches the menu as it does through a pipe.
TEST(LineEditing, EveryCharacterTypedReachesTheMenuWhateverTheLocale) {
    const Environment locales[] = {
        {{"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}},
        {{"LANG", std::nullopt}, {"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}},
        {{"LANG", "C"}, {"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}},
    };
    struct Case {
        std::string keys;
        std::string shown;
    };
    const Case cases[] = {
        // Two Lefts go back over the emoji and the wide character, one character each.
        {"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80" + repeated(left, 2) + "x",
         "'\xc3\xa9x\xe4\xb8\xad\xf0\x9f\x98\x80'"},
        {"\xe9", "'\\udce9'"},
        {"a\xe9"
         "b",
         "'a\\udce9b'"},
        // Tab counts the columns as the editor draws the line: a stray byte as \U+DCE9, seven
        // columns; a control character, typed literally after Ctrl-V, as ^A, two.
        {"\xe9\tx", "'\\udce9 x'"},
        {"\x16\x01\tx", "'\\x01  x'"},
    };
    for (const auto& environment : locales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.shown + " with LANG " + environment[0].second.value_or("unset"));
            Terminal terminal(with_environment(environment));
            ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
            terminal.type(c.keys + "\r");
            EXPECT_TRUE(terminal.wait_for(refusal_of(c.shown))) << terminal.screen;
        }
    }
}

// What a terminal `width` columns wide shows of `drawn`: its own escape sequences and carriage
// returns taken out, every line cut at the width. Only ASCII text is looked at.
std::vector<std::string> screen_lines(const std::string& drawn, std::size_t width) {
    std::string text;
    for (std::size_t at = 0; at < drawn.size(); ++at) {
        if (drawn[at] == '\x1b' && at + 1 < drawn.size() && drawn[at + 1] == '[') {
            at += 2;
            while (at < drawn.size() && !(drawn[at] >= '@' && drawn[at] <= '~')) ++at;
        } else if (drawn[at] != '\r') {
            text += drawn[at];
        }
    }
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        do {
            lines.push_back(line.substr(0, width));
            line.erase(0, width);
        } while (!line.empty());
    }
    return lines;
}

std::vector<std::string> words_of(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream stream(line);
        for (std::string word; stream >> word;) words.push_back(word);
    }
    return words;
}

// The Functions lesson's texts up to its first prompt, as shown `columns` wide.
std::vector<std::string> functions_lesson_as_shown(unsigned short columns) {
    Terminal terminal(with_columns(columns));
    walk(terminal, {{selection, "5\r"}}, "press enter to continue..");
    terminal.screen.clear();
    walk(terminal, {{"", "\r"}}, "defines it:");
    return screen_lines(terminal.screen, columns);
}

TEST(TextWrapping, NoWordOfTheFunctionsLessonIsBrokenAcrossLines) {
    // So wide that nothing is wrapped: the words as the lesson says them.
    const std::vector<std::string> words = words_of(functions_lesson_as_shown(250));
    ASSERT_GT(words.size(), 100u);
    for (const unsigned short columns : {80, 40}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        const std::vector<std::string> lines = functions_lesson_as_shown(columns);
        EXPECT_EQ(words_of(lines), words);
    }
}

// The program's own lines of Python are never broken at a space, so that a copy from the terminal
// gives each whole: past the width the terminal wraps them.
TEST(TextWrapping, TheLessonsOwnLinesOfPythonAreLeftWhole) {
    const std::string combined =
        "print('I combine '+str(in1) +' and '+ str(in2)+' by just converting both to a string: "
        "'+str(in1)+str(in2))\r\n";
    for (const unsigned short columns : {80, 40}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        Terminal terminal(with_columns(columns));
        walk(terminal, followed_by(into_lesson('3'), {{"single letter", "5\r"}, {"Enter another", "6\r"}}),
             "spaceing matters");
        EXPECT_NE(terminal.screen.find("\r\n" + combined), std::string::npos) << terminal.screen;
        walk(terminal, {{"main menu", "main()\r"}, {selection, "5\r"}, {"press enter to continue..", "\r"}},
             "predefined function:");
        EXPECT_TRUE(terminal.wait_for("\r\n def multiply(a, b):\r\n      print(a * b)\r\n"))
            << terminal.screen;
    }
}

// The Functions lesson at a dumb terminal `columns` wide, as an editor's shell buffer shows it:
// its document, written out, and its texts up to the first prompt, line by line.
std::vector<std::string> functions_lesson_at_a_dumb_terminal(unsigned short columns) {
    TerminalSetup setup = with_environment({{"TERM", "dumb"}});
    setup.columns = columns;
    setup.working_folder = ZELVANE_LESSONS_DIR;
    Terminal terminal(setup);
    walk(terminal, {{selection, ""}}, selection);
    terminal.screen.clear();
    walk(terminal, {{"", "5\r"}, {"press enter to continue..", "\r"}}, "defines it:");
    std::vector<std::string> lines;
    std::istringstream stream(terminal.screen);
    for (std::string line; std::getline(stream, line);) {
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Such a terminal breaks a long line wherever its edge falls, if at all: the program breaks
// its lines at spaces itself, to the width that the terminal reports.
TEST(TextWrapping, ADumbTerminalHasTheFunctionsLessonAndItsDocumentWrappedAtWords) {
    const std::vector<std::string> words = words_of(functions_lesson_at_a_dumb_terminal(250));
    ASSERT_GT(words.size(), 1000u);
    const std::vector<std::string> lines = functions_lesson_at_a_dumb_terminal(40);
    EXPECT_EQ(words_of(lines), words);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 40u) << line;
}

// A terminal that cannot be cleared or edited on gets plain text and a line break for a clear.
TEST(PlainTerminal, DumbOrUndescribedTerminalShowsNoEscapeSequence) {
    for (const char* term : {"dumb", "zelvane-no-such-terminal"}) {
        SCOPED_TRACE(term);
        Terminal terminal(with_environment({{"TERM", term}}));
        walk(terminal, followed_by(into_lesson('7'), {{"back to the main menu\r\n", "\x04"}}), "");
        EXPECT_EQ(terminal.exit_status(), 0);
        EXPECT_EQ(terminal.screen.find('\x1b'), std::string::npos) << terminal.screen;
        EXPECT_EQ(terminal.screen.find("No entry"), std::string::npos) << terminal.screen;
    }
}

// However odd the terminal's compiled entry, the program ends as it would have: one the terminal
// libraries refuse (empty, cut short, of another layout, unreadable) leaves a dumb terminal with no
// complaint on the screen, and one padded to 512 MiB is read no further than an entry can reach,
// within a memory limit far below its size (where AddressSanitizer, which reserves more, allows).
TEST(PlainTerminal, NoTerminfoEntryHoweverOddChangesHowTheProgramEnds) {
    std::string xterm;
    for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
        std::ifstream entry(fs::path(folder) / "x" / "xterm", std::ios::binary);
        if (xterm.empty() && entry) xterm.assign(std::istreambuf_iterator<char>(entry), {});
    }
    if (xterm.empty()) GTEST_SKIP() << "no compiled entry for xterm here";
    const fs::path root = fs::temp_directory_path() / ("zelvane-odd-terminfo-" + std::to_string(getpid()));
    fs::create_directories(root / "x");
    struct Case {
        const char* name;
        std::string bytes;
        bool described;
    };
    const Case cases[] = {
        {"xterm-empty", "", false},
        {"xterm-cut-short", xterm.substr(0, xterm.size() / 2), false},
        {"xterm-other-magic", "\x01\x1a" + xterm.substr(2), false},
        {"xterm-padded-far", xterm, true},
        {"xterm-unreadable", "", false},
    };
    for (const Case& c : cases) std::ofstream(root / "x" / c.name, std::ios::binary) << c.bytes;
    fs::resize_file(root / "x" / "xterm-padded-far", std::size_t{512} << 20);
    fs::remove(root / "x" / "xterm-unreadable");
    fs::create_symlink("/proc/self/mem", root / "x" / "xterm-unreadable");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSetup setup = with_environment({{"TERMINFO", root.string()}, {"TERM", c.name}});
#ifndef __SANITIZE_ADDRESS__
        setup.command = {"/bin/sh", "-c", "ulimit -v 400000 && exec \"$0\"", ZELVANE_BINARY};
#endif
        Terminal terminal(setup);
        ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
        EXPECT_EQ(terminal.screen.rfind("\x1b[H\x1b[2J", 0) == 0, c.described) << terminal.screen;
        EXPECT_EQ(terminal.screen.find("No entry"), std::string::npos) << terminal.screen;
        kill(terminal.pid(), SIGTERM);
        const int status = terminal.wait_status();
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    }
    fs::remove_all(root);
}

// The line editor's library made impossible to load: a file of its name that is no library, first
// on the loader's path. The program finds the terminal described all the same.
class WithoutLibedit : public ::testing::Test {
   protected:
    void SetUp() override {
        if (std::strchr(ZELVANE_LIBEDIT_NAME, '/'))
            GTEST_SKIP() << "libedit is loaded by its full path " << ZELVANE_LIBEDIT_NAME
                         << ", which the loader's path cannot hide";
        folder_ = fs::temp_directory_path() / ("zelvane-no-libedit-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / ZELVANE_LIBEDIT_NAME) << "not a library";
    }
    void TearDown() override { fs::remove_all(folder_); }

    TerminalSetup setup(const char* term = "xterm") const {
        return with_environment({{"LD_LIBRARY_PATH", folder_.string()}, {"TERM", term}});
    }

    fs::path folder_;
};

TEST_F(WithoutLibedit, TerminalIsClearedAndLinesAreReadAsTheTerminalReadsThem) {
    Terminal terminal(setup());
    ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
    EXPECT_EQ(terminal.screen.rfind("\x1b[H\x1b[2J\x1b[3J", 0), 0u) << terminal.screen;
    // The terminal itself echoes and edits the line: Backspace is its own, not the editor's.
    EXPECT_TRUE(terminal.settings().c_lflag & ICANON);
    terminal.type("x7\x7f\r");
    EXPECT_TRUE(terminal.wait_for(refusal_of("'x'"))) << terminal.screen;
}

// Where the terminal reads lines itself, described or dumb, Tab gives the lesson the spaces it
// gives in the editor, and a line ended by Ctrl-D is answered on a line of its own.
TEST_F(WithoutLibedit, TabGivesSpacesAndALineEndedByCtrlDIsAnsweredBelowIt) {
    for (const char* term : {"xterm", "dumb"}) {
        SCOPED_TRACE(term);
        {
            Terminal terminal(setup(term));
            walk(terminal,
                 followed_by(into_lesson('5'), {{"that defines it:", "def multiplyFunction():\r"},
                                                {"equal it to 5", "\ta = 5\r"}}),
                 "equal it to 10");
        }
        {
            // A wide character takes two columns.
            Terminal terminal(setup(term));
            walk(terminal, {{selection, "a\xe4\xb8\xad\tx\r"}}, refusal_of("'a\xe4\xb8\xad x'"));
        }
        {
            Terminal terminal(setup(term));
            walk(terminal, {{selection, "abc\x04\x04"}}, "abc\r\n" + refusal_of("'abc'"));
            EXPECT_EQ(terminal.exit_status(), 0);
        }
    }
}

TEST(QuietPause, KeysTypedDuringTheModulesLessonsPausesAreNotShown) {
    Terminal terminal;
    ASSERT_NO_FATAL_FAILURE(reach_the_five_second_pause(terminal));
    terminal.type("typed-during-pause");
    ASSERT_TRUE(terminal.wait_for("you are finished with this topic!")) << terminal.screen;
    ASSERT_TRUE(terminal.wait_until_sleeping()) << "the last pause did not begin";
    terminal.type("typed-again");
    ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
    EXPECT_EQ(terminal.screen.find("typed-"), std::string::npos) << terminal.screen;
}

// What was read along with the last answer, as a paste gives it, is dropped with the rest of
// the keys typed ahead: the menu after the pauses waits for its choice.
TEST(QuietPause, LinePastedWithTheAnswerBeforeAPauseIsDropped) {
    Terminal terminal;
    const Steps to_last_answer = {
        {selection, "4\r"},
        {"press enter to continue..", "\r"},
        {"nothing for 5 seconds\r\n", "sleep(5)\r"},
        {"'from time import sleep'\r\n", "from time import sleep\r"},
        {"witness the magic\r\n", "sleep(5)\rpasted-ahead\r"},
    };
    walk(terminal, to_last_answer, "you are finished with this topic!");
    terminal.screen.clear();
    ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
    terminal.type("7\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    EXPECT_EQ(terminal.screen.find("invalid literal"), std::string::npos) << terminal.screen;
}

bool editing_mode(const termios& settings) { return !(settings.c_lflag & (ICANON | ECHO)); }

// Ctrl-Z stops the program with the terminal as found, any number of times at one prompt; after
// `fg` the editor has its mode back and draws the prompt and the half-typed line again.
TEST(Restoring, CtrlZAndFgTwiceAtOnePromptKeepTheLineAndTheTerminal) {
    const termios before = fresh_settings();
    Terminal terminal;
    ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
    terminal.type("abc");
    ASSERT_TRUE(terminal.wait_for("abc")) << terminal.screen;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("stop " + std::to_string(round));
        terminal.type("\x1a");
        ASSERT_TRUE(terminal.wait_until_stopped()) << terminal.screen;
        EXPECT_TRUE(same_settings(before, terminal.settings())) << "not as found while stopped";
        terminal.screen.clear();
        terminal.continue_in_foreground();
        ASSERT_TRUE(terminal.wait_for("Selection:  abc")) << terminal.screen;
        EXPECT_TRUE(poll_until([&] { return editing_mode(terminal.settings()); })) << "not editing after fg";
    }
    // Left still moves the cursor rather than writing its keys into the line.
    terminal.type(std::string(left) + "x\r");
    EXPECT_TRUE(terminal.wait_for(refusal_of("'abxc'"))) << terminal.screen;
    terminal.type("\x04");
    EXPECT_EQ(terminal.exit_status(), 0);
    EXPECT_TRUE(same_settings(before, terminal.settings()));
}

void stop_and_continue_in_a_pause(bool bash_fg) {
    namespace job_control = zelvane::testing::job_control;
    const termios before = fresh_settings();
    Terminal terminal;
    ASSERT_NO_FATAL_FAILURE(reach_the_five_second_pause(terminal));
    terminal.type("\x1a");
    ASSERT_TRUE(terminal.wait_until_stopped()) << terminal.screen;
    EXPECT_TRUE(same_settings(before, terminal.settings())) << "not as found while stopped";
    if (bash_fg) {
        terminal.command(job_control::bg);
        ASSERT_TRUE(terminal.wait_until_sleeping()) << "the pause did not go on in the background";
        terminal.command(job_control::give_back);
    } else {
        terminal.continue_in_foreground();
    }
    // Well within what is left of the pause, whose next one would turn echo off anyway.
    EXPECT_TRUE(poll_until([&] { return !(terminal.settings().c_lflag & ECHO); }, std::chrono::seconds(1)))
        << "echo on after fg";
    terminal.type("typed-after-fg");
    ASSERT_TRUE(terminal.wait_for("seconds have passed")) << terminal.screen;
    EXPECT_EQ(terminal.screen.find("typed-after-fg"), std::string::npos) << terminal.screen;
}

// Keys typed in a pause after Ctrl-Z and `fg` are still not shown; so too after `bg` and bash's
// `fg`, which sends no SIGCONT.
TEST(Restoring, CtrlZAndFgInAPauseKeepItQuiet) {
    for (const bool bash_fg : {false, true}) {
        SCOPED_TRACE(bash_fg ? "bg, then bash's fg" : "fg");
        ASSERT_NO_FATAL_FAILURE(stop_and_continue_in_a_pause(bash_fg));
    }
}

// A resize while a line is typed draws the prompt and the line again for the new width.
TEST(Restoring, ResizeWhileALineIsTypedDrawsItAgain) {
    Terminal terminal;
    ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
    terminal.type("abc");
    ASSERT_TRUE(terminal.wait_for("abc")) << terminal.screen;
    terminal.screen.clear();
    terminal.resize(40, 24);
    ASSERT_TRUE(terminal.wait_for("Selection:  abc")) << terminal.screen;
    terminal.type("d\r");
    // The refusal is wrapped at the new width.
    EXPECT_TRUE(terminal.wait_for("base 10:\r\n'abcd'\r\n")) << terminal.screen;
}

// bash's `fg` for a job that `bg` left running hands the terminal over with no SIGCONT: the
// program finds itself in the foreground again, reads the next key and draws its line once.
TEST(Restoring, CtrlZBgThenFgWithoutSigcontReadsTheNextKey) {
    for (const std::string typed : {"", "ab"}) {
        SCOPED_TRACE(typed.empty() ? "at the menu" : "mid-line");
        Terminal terminal;
        ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
        terminal.type(typed);
        ASSERT_TRUE(terminal.wait_for("Selection:  " + typed)) << terminal.screen;
        terminal.type("\x1a");
        ASSERT_TRUE(terminal.wait_until_stopped()) << terminal.screen;
        terminal.command(zelvane::testing::job_control::bg);
        ASSERT_TRUE(terminal.wait_until_waiting_for_the_terminal());
        terminal.screen.clear();
        terminal.command(zelvane::testing::job_control::give_back);
        terminal.type("7\r");
        const std::string answer = typed.empty() ? "press enter to continue.." : refusal_of("'ab7'");
        ASSERT_TRUE(terminal.wait_for(answer)) << terminal.screen;
        EXPECT_EQ(zelvane::testing::times_before(terminal.screen, "Selection:", answer), 1U)
            << terminal.screen;
    }
}

// After a resize, a SIGCONT or a stop the prompt and the line are drawn once, in their place:
// from the line's first row and column, with what is below cleared. A line that wrapped is gone
// back over at the width it was drawn at.
TEST(Restoring, TheLineIsDrawnAgainOnceInItsPlace) {
    const std::string wrapping(50, 'w');
    struct Case {
        const char* what;
        std::string typed;
        std::function<void(Terminal&)> act;
        std::string drawn;
    };
    const Case cases[] = {
        {"a resize", "ab", [](Terminal& t) { t.resize(60, 24); }, "\r\x1b[J Selection:  ab"},
        {"a resize of a wrapped line", wrapping, [](Terminal& t) { t.resize(30, 24); },
         "\x1b[1A\r\x1b[J Selection:  www"},
        {"a SIGCONT", "ab", [](Terminal& t) { kill(t.pid(), SIGCONT); }, "\r\x1b[J Selection:  ab"},
        {"Ctrl-Z and fg", "ab",
         [](Terminal& t) {
             t.type("\x1a");
             ASSERT_TRUE(t.wait_until_stopped());
             t.screen.clear();
             t.continue_in_foreground();
         },
         "\r\x1b[J Selection:  ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal terminal(with_columns(40));
        ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
        terminal.type(c.typed);
        // The last characters typed: libedit may draw a wrapped line's first row with more.
        ASSERT_TRUE(terminal.wait_for(c.typed.substr(c.typed.size() - 2))) << terminal.screen;
        terminal.screen.clear();
        ASSERT_NO_FATAL_FAILURE(c.act(terminal));
        ASSERT_TRUE(terminal.wait_for(c.drawn)) << testing::PrintToString(terminal.screen);
        terminal.type("\r");
        ASSERT_TRUE(terminal.wait_for("base 10")) << terminal.screen;
        EXPECT_EQ(terminal.screen.rfind(c.drawn, 0), 0U) << testing::PrintToString(terminal.screen);
        EXPECT_EQ(zelvane::testing::times_before(terminal.screen, "Selection:", "base 10"), 1U)
            << testing::PrintToString(terminal.screen);
    }
}

// A stop in a pause is over once the pause is: the prompt after it is drawn once.
TEST(Restoring, CtrlZAndFgInAPauseLeaveTheNextPromptDrawnOnce) {
    Terminal terminal;
    ASSERT_NO_FATAL_FAILURE(reach_the_five_second_pause(terminal));
    terminal.type("\x1a");
    ASSERT_TRUE(terminal.wait_until_stopped()) << terminal.screen;
    terminal.screen.clear();
    terminal.continue_in_foreground();
    ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
    terminal.type("7\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    EXPECT_EQ(zelvane::testing::times_before(terminal.screen, "Selection:", "press enter"), 1U)
        << testing::PrintToString(terminal.screen);
}

// A terminal closed while the program runs in the background (`bg` at the menu, where dash
// passes no hang-up on) ends it: nothing would ever give it the terminal again.
TEST(Restoring, ATerminalClosedWhileInTheBackgroundEndsTheProgram) {
    Terminal terminal;
    ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
    terminal.type("\x1a");
    ASSERT_TRUE(terminal.wait_until_stopped()) << terminal.screen;
    terminal.command(zelvane::testing::job_control::bg);
    // Running again in the background, where it waits for the terminal.
    ASSERT_TRUE(poll_until([&] {
        std::ifstream stat("/proc/" + std::to_string(terminal.pid()) + "/stat");
        std::string fields;
        std::getline(stat, fields);
        return fields.find(") T") == std::string::npos;
    }));
    terminal.hang_up();
    EXPECT_TRUE(
        poll_until([&] { return zelvane::testing::has_ended(terminal.pid()); }, std::chrono::seconds(1)))
        << "still running a second after the terminal closed";
}

// Each signal that ends the program ends it with its own status, the terminal put back first.
TEST(Restoring, SignalAtAPromptOrDuringAPauseLeavesTheTerminalAsItWasFound) {
    const termios before = fresh_settings();
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        for (const bool during_pause : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal_number)) +
                         (during_pause ? " during a pause" : " at a prompt"));
            Terminal terminal;
            if (during_pause) {
                ASSERT_NO_FATAL_FAILURE(reach_the_five_second_pause(terminal));
            } else {
                ASSERT_TRUE(terminal.wait_for(selection)) << terminal.screen;
                terminal.type("abc");
                ASSERT_TRUE(terminal.wait_for("abc")) << terminal.screen;
            }
            kill(terminal.pid(), signal_number);
            const int status = terminal.wait_status();
            ASSERT_NE(status, -1) << "still running after the signal";
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
            EXPECT_TRUE(same_settings(before, terminal.settings()));
        }
    }
}

}  // namespace
