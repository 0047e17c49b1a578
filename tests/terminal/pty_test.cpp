// The real program under a pseudo-terminal, as a user at a console meets it.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/poll_until.h"
#include "terminal/pty_terminal.h"

namespace {

using zelvane::testing::answer_the_modules_lesson;
using zelvane::testing::fresh_settings;
using zelvane::testing::same_settings;
using zelvane::testing::Terminal;
using zelvane::testing::TerminalSetup;

TEST(UnderATerminal, PromptIsShownBeforeAnythingIsTypedAndTheScreenIsCleared) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    EXPECT_EQ(terminal.screen.rfind("\x1b[H\x1b[2J\x1b[3J", 0), 0u) << terminal.screen;

    terminal.type("7\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    terminal.type("\r");
    ASSERT_TRUE(terminal.wait_for("back to the main menu\r\n")) << terminal.screen;

    // Ctrl-D at an empty prompt ends input: the program ends the line and exits normally.
    terminal.type("\x04");
    EXPECT_EQ(terminal.exit_status(), 0);
}

// Ctrl-D at the menu ends the program on a fresh line, with no ^D drawn after the prompt.
TEST(UnderATerminal, CtrlDAtTheMenuEndsOnAFreshLine) {
    Terminal terminal;
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    terminal.screen.clear();
    terminal.type("\x04");
    EXPECT_EQ(terminal.exit_status(), 0);
    EXPECT_TRUE(terminal.read_to_end());
    EXPECT_EQ(terminal.screen, "\r\n") << testing::PrintToString(terminal.screen);
}

TEST(UnderATerminal, CtrlCAtAPromptEndsAtOnceAndLeavesTheTerminalAsItWas) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    const termios before = fresh_settings();
    terminal.type("\x03");
    const int status = terminal.wait_status(std::chrono::seconds(2));
    ASSERT_NE(status, -1) << "still running two seconds after Ctrl-C";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_TRUE(same_settings(before, terminal.settings()));
}

TEST(UnderATerminal, CtrlCDuringThePauseOfTheModulesLessonEndsAtOnce) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_NO_FATAL_FAILURE(answer_the_modules_lesson(terminal));
    const termios before = fresh_settings();
    ASSERT_TRUE(terminal.wait_for("witness the magic\r\nsleep(5)\r\n")) << terminal.screen;
    ASSERT_TRUE(terminal.wait_until_sleeping()) << "the five-second pause did not begin";
    terminal.type("\x03");
    const int status = terminal.wait_status(std::chrono::seconds(2));
    ASSERT_NE(status, -1) << "still running two seconds after Ctrl-C";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(terminal.screen.find("seconds have passed"), std::string::npos);
    EXPECT_TRUE(same_settings(before, terminal.settings()));
}

// Keys typed while the program pauses answer nothing: the menu that follows waits for its choice.
TEST(UnderATerminal, LineTypedDuringTheLastPauseOfTheModulesLessonIsDropped) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_NO_FATAL_FAILURE(answer_the_modules_lesson(terminal));
    // Shown as the last pause begins, seven seconds on.
    ASSERT_TRUE(terminal.wait_for("you are finished with this topic!")) << terminal.screen;
    ASSERT_TRUE(terminal.wait_until_sleeping()) << "the last pause did not begin";
    terminal.screen.clear();
    terminal.type("\r");  // an impatient Enter
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    terminal.type("7\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    EXPECT_EQ(terminal.screen.find("invalid literal"), std::string::npos) << terminal.screen;
}

// A signal that ends the program ends it alone: the shell that started it goes on.
TEST(UnderATerminal, SigtermAtAPromptEndsTheProgramAndNotTheShellThatStartedIt) {
    const std::filesystem::path pid_file =
        std::filesystem::temp_directory_path() / ("zelvane-pid-" + std::to_string(getpid()));
    std::filesystem::remove(pid_file);
    TerminalSetup setup;
    // The inner shell tells the program's process id, then becomes the program.
    setup.command = {"/bin/sh", "-c", "/bin/sh -c 'echo $$ > \"$1\"; exec \"$0\"' \"$0\" \"$1\"; echo after",
                     ZELVANE_BINARY, pid_file.string()};
    Terminal terminal(setup);
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    pid_t program = 0;
    ASSERT_TRUE(poll_until([&] { return std::ifstream(pid_file) >> program && program > 0; }));
    std::filesystem::remove(pid_file);
    terminal.type("abc");
    ASSERT_TRUE(terminal.wait_for("abc")) << terminal.screen;
    kill(program, SIGTERM);
    EXPECT_TRUE(terminal.wait_for("after\r\n")) << terminal.screen;
    EXPECT_EQ(terminal.exit_status(), 0);
}

// A signal the caller ignores, as nohup or a background job of sh does, stays ignored.
TEST(UnderATerminal, ASignalIgnoredByTheCallerStaysIgnored) {
    for (const int signal_number : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal_number));
        TerminalSetup setup;
        setup.ignored_signals = {signal_number};
        Terminal terminal(setup);
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
        kill(terminal.pid(), signal_number);
        terminal.type("7\r");
        EXPECT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
        terminal.type("\r\x04");
        EXPECT_EQ(terminal.exit_status(), 0);
    }
}

}  // namespace
