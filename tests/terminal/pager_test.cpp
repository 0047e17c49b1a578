// The lesson documents at a terminal with no desktop to show them: read in a pager there, or
// written out, and the video's address said; with a desktop, its opener as before. The real
// program under a pseudo-terminal, with stand-in pagers and openers that record what they get.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "layout/document_layout.h"
#include "platform/posix/less_prompt.h"
#include "support/poll_until.h"
#include "terminal/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using zelvane::testing::same_settings;
using zelvane::testing::Terminal;
using zelvane::testing::TerminalSetup;
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

const fs::path lessons_dir = ZELVANE_LESSONS_DIR;
const std::string video = "https://www.youtube.com/watch?v=rfscVS0vtbw";

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The arguments less is given for `document` at the test's terminal, 80 columns wide: Ctrl-C to
// quit, and its prompt, one argument a line.
std::string less_arguments_for(const std::string& document) {
    std::string lines = "-K\n";
    const std::string text = contents(lessons_dir / document);
    for (const std::string& option : zelvane::less_prompt_options(
             document, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), 80))
        lines += option + "\n";
    return lines;
}

// A scratch folder: bin/ is the program's whole PATH, work/ a copy of the lesson documents to
// start in, log/ what the stand-ins record.
class NoDesktop : public ::testing::Test {
   protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zelvane-pager-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        for (const char* folder : {"bin", "work", "log"}) fs::create_directories(root_ / folder);
        for (const auto& document : fs::directory_iterator(lessons_dir)) {
            if (document.path().extension() == ".txt")
                fs::copy_file(document.path(), work() / document.path().filename());
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path work() const { return root_ / "work"; }
    fs::path log() const { return root_ / "log"; }
    std::optional<std::string> recorded(const std::string& record) const {
        if (!fs::exists(log() / record)) return std::nullopt;
        return contents(log() / record);
    }

    // A stand-in program on the program's PATH; the program passes on its own PATH, which
    // holds nothing else, so the stand-in sets one of its own.
    void add_program(const std::string& name, const std::string& body) const {
        const fs::path path = root_ / "bin" / name;
        std::ofstream(path) << "#!/bin/sh\nPATH=/usr/bin:/bin\nlog='" << log().string() << "'\n" << body;
        fs::permissions(path, fs::perms::owner_all);
    }

    // Records its arguments and the text on its standard input, says that it is reading and
    // reads one line from the terminal, as a pager reads keys.
    void add_pager(const std::string& name) const {
        add_program(name,
                    "printf '%s\\n' \"$@\" > \"$log/pager.args\"\n"
                    "cat > \"$log/pager.document\"\n"
                    "echo 'pager is reading'\n"
                    "read answer < /dev/tty\n"
                    "printf '%s\\n' \"$answer\" > \"$log/pager.answer\"\n");
    }

    // Records its name and argument, one line per start.
    void add_opener(const std::string& name) const {
        add_program(name, "printf '%s %s\\n' \"${0##*/}\" \"$1\" >> \"$log/opened\"\n");
    }

    // No desktop, no pager named: each test adds what it needs on top.
    TerminalSetup setup(const Environment& changes = {}) const {
        TerminalSetup setup;
        setup.working_folder = work().string();
        setup.environment = {{"PATH", (root_ / "bin").string()},
                             {"DISPLAY", std::nullopt},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"WSL_DISTRO_NAME", std::nullopt},
                             {"PAGER", std::nullopt}};
        setup.environment.insert(setup.environment.end(), changes.begin(), changes.end());
        return setup;
    }

    fs::path root_;
};

// Takes the terminal from the menu into topic 2 and its document.
void choose_print_statements(Terminal& terminal) {
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    terminal.type("2\r");
}

struct PagerCase {
    const char* situation;
    Environment environment;
    std::vector<std::string> programs;
    std::string arguments;
};

TEST_F(NoDesktop, TheDocumentIsReadInAPagerBeforeTheLessonGoesOn) {
    const PagerCase cases[] = {
        {"PAGER with an option, read by the shell",
         {{"PAGER", "pager-of-mine --from-pager"}},
         {"pager-of-mine", "less"},
         "--from-pager\n"},
        {"PAGER with quotes, split as the shell splits them",
         {{"PAGER", "pager-of-mine -P'%f here' \"two  words\" plain\\ escape"}},
         {"pager-of-mine", "less"},
         "-P%f here\ntwo  words\nplain escape\n"},
        {"PAGER that cannot be found: less",
         {{"PAGER", "no-such-pager"}},
         {"less", "more"},
         less_arguments_for("print.txt")},
        {"PAGER that cannot be found and no less: more", {{"PAGER", "no-such-pager -x"}}, {"more"}, "\n"},
        {"PAGER unset: less, saying how to go back", {}, {"less", "more"}, less_arguments_for("print.txt")},
        {"PAGER empty", {{"PAGER", ""}}, {"less"}, less_arguments_for("print.txt")},
        {"no less: more", {}, {"more"}, "\n"},
    };
    for (const PagerCase& c : cases) {
        SCOPED_TRACE(c.situation);
        fs::remove_all(root_ / "bin");
        fs::create_directories(root_ / "bin");
        for (const std::string& program : c.programs) add_pager(program);
        fs::remove_all(log());
        fs::create_directories(log());

        Terminal terminal(setup(c.environment));
        ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
        ASSERT_TRUE(terminal.wait_for("pager is reading")) << terminal.screen;
        EXPECT_EQ(terminal.screen.find("press enter to continue.."), std::string::npos)
            << "asked before the pager ended";
        EXPECT_EQ(recorded("pager.args"), c.arguments);
        EXPECT_EQ(recorded("pager.document"), contents(lessons_dir / "print.txt"));
        terminal.type("q\r");
        ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
        EXPECT_EQ(recorded("pager.answer"), "q\n") << "the key went elsewhere than to the pager";
    }
}

TEST_F(NoDesktop, DocumentIsWrittenOutWhereNoPagerCanServe) {
    const std::pair<const char*, Environment> cases[] = {
        {"TERM=dumb", {{"TERM", "dumb"}, {"PAGER", "pager-of-mine"}}},
        {"TERM unset", {{"TERM", std::nullopt}, {"PAGER", "pager-of-mine"}}},
        {"no pager on PATH", {}},
    };
    add_pager("pager-of-mine");
    for (const auto& [situation, environment] : cases) {
        SCOPED_TRACE(situation);
        Terminal terminal(setup(environment));
        ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
        ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
        const std::size_t title = terminal.screen.find("Print Statements\r\n================\r\n");
        EXPECT_NE(title, std::string::npos) << terminal.screen;
        EXPECT_LT(title, terminal.screen.find("press enter to continue.."));
        EXPECT_EQ(recorded("pager.args"), std::nullopt);
    }
}

TEST_F(NoDesktop, TopicOneSaysTheVideosAddressThenShowsItsDocument) {
    add_pager("less");
    Terminal terminal(setup());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    terminal.type("1\r");
    ASSERT_TRUE(terminal.wait_for("First watch this video. Press enter...")) << terminal.screen;
    terminal.type("\r");
    ASSERT_TRUE(terminal.wait_for("Press enter once finished...")) << terminal.screen;
    EXPECT_NE(terminal.screen.find(" Open this address in a web browser: " + video +
                                   "\r\nPress enter once finished..."),
              std::string::npos)
        << terminal.screen;
    terminal.type("\r");
    ASSERT_TRUE(terminal.wait_for("pager is reading")) << terminal.screen;
    EXPECT_EQ(recorded("pager.args"), less_arguments_for("python.txt"));
    terminal.type("q\r");
    ASSERT_TRUE(terminal.wait_for("back to the main menu\r\n")) << terminal.screen;
}

TEST_F(NoDesktop, CtrlCInThePagerEndsThePagerAndNotTheLesson) {
    add_pager("less");
    Terminal terminal(setup());
    ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
    ASSERT_TRUE(terminal.wait_for("pager is reading")) << terminal.screen;
    terminal.type("\x03");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    terminal.type("\r");
    EXPECT_TRUE(terminal.wait_for("Try it for yourself.")) << terminal.screen;
    EXPECT_EQ(recorded("pager.answer"), std::nullopt) << "the pager read on after Ctrl-C";
}

// less itself ignores Ctrl-C: the one Zelvane starts is told to quit on it, back to the lesson.
TEST_F(NoDesktop, CtrlCInZelvanesLessGoesBackToTheLesson) {
    if (std::string(ZELVANE_LESS).empty()) GTEST_SKIP() << "less is not installed";
    fs::create_symlink(ZELVANE_LESS, root_ / "bin" / "less");
    Terminal terminal(setup({{"LESS", std::nullopt}}));
    ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
    ASSERT_TRUE(terminal.wait_for("================")) << terminal.screen;
    terminal.type("\x03");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    terminal.type("\r");
    EXPECT_TRUE(terminal.wait_for("Try it for yourself.")) << terminal.screen;
}

TEST_F(NoDesktop, APagerThatFailsAndLeavesTheTerminalRawIsUndone) {
    add_program("less", "stty raw -echo\necho 'pager is done'\nexit 3\n");
    Terminal terminal(setup());
    ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
    const termios before = terminal.settings();
    terminal.type("2\r");
    ASSERT_TRUE(terminal.wait_for("pager is done")) << terminal.screen;
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    EXPECT_TRUE(same_settings(before, terminal.settings()));
}

TEST_F(NoDesktop, AMissingDocumentIsSaidWithThePathLookedFor) {
    add_pager("less");
    fs::remove(work() / "print.txt");
    // Wide enough for the message and the path on one line, however many digits the path's
    // process number has: at 80 columns a path of exactly 80 would go on a line of its own.
    TerminalSetup wide = setup();
    wide.columns = 300;
    Terminal terminal(wide);
    ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    EXPECT_NE(terminal.screen.find("The lesson document could not be found: " +
                                   (work() / "print.txt").string() + "\r\npress enter to continue.."),
              std::string::npos)
        << terminal.screen;
    EXPECT_EQ(recorded("pager.args"), std::nullopt);
}

// The first line on less's first page that the layout made: one that is no line of `document`.
std::string first_line_laid_out(const std::string& document, const std::string& laid_out) {
    std::istringstream lines(laid_out);
    std::string line;
    for (int row = 0; row < 23 && std::getline(lines, line); ++row) {
        if (document.find("\n" + line + "\n") == std::string::npos) return line;
    }
    return {};
}

// less itself, given the document laid out for the terminal: its prompt names the document, tells
// the lines shown and "(END)" on the last page, with as many keys as the width allows, whatever
// prompt style the user's LESS asks for.
TEST_F(NoDesktop, LessShowsTheLaidOutDocumentUnderAPromptSayingWhereTheReaderIs) {
    if (std::string(ZELVANE_LESS).empty()) GTEST_SKIP() << "less is not installed";
    fs::create_symlink(ZELVANE_LESS, root_ / "bin" / "less");
    const std::string document = contents(lessons_dir / "print.txt");
    for (const unsigned short columns : {80, 40}) {
        for (const char* less_options : {"", "-M", "-m"}) {
            SCOPED_TRACE(std::to_string(columns) + " columns, LESS=" + less_options);
            const std::string laid_out = zelvane::lay_out_document(document, columns);
            const auto lines = std::count(laid_out.begin(), laid_out.end(), '\n');
            const std::string last_page = std::to_string(lines - 22) + "-" + std::to_string(lines);
            const bool wide = columns == 80;
            TerminalSetup terminal_setup = setup({{"LESS", less_options}});
            terminal_setup.columns = columns;
            Terminal terminal(terminal_setup);
            ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
            ASSERT_TRUE(
                terminal.wait_for(wide ? "print.txt lines 1-23 (Space: more, b: back, q: back to the lesson)"
                                       : "print.txt 1-23 q: lesson"))
                << terminal.screen;
            if (!wide) {
                const std::string made = first_line_laid_out(document, laid_out);
                ASSERT_FALSE(made.empty()) << "nothing on the first page is laid out anew at 40 columns";
                EXPECT_NE(terminal.screen.find(made), std::string::npos) << made << "\n" << terminal.screen;
            }
            terminal.type("G");
            ASSERT_TRUE(terminal.wait_for(wide ? "print.txt lines " + last_page +
                                                     " (END) (b: back, q: back to the lesson)"
                                               : "print.txt " + last_page + " (END) q: lesson"))
                << terminal.screen;
            terminal.type("q");
            ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
        }
    }
}

struct DesktopCase {
    const char* situation;
    Environment environment;
    std::vector<std::string> openers;
    std::string video_opened;
    std::string document_opened;
    std::vector<int> ignored_signals = {};
};

TEST_F(NoDesktop, WithADesktopItsOpenerGetsTheNamesAndNoPagerStarts) {
    // Gives the Windows form of a full path, as a stand-in for WSL's wslpath -w.
    add_program("wslpath",
                "printf '%s\\n' \"$@\" > \"$log/wslpath.args\"\n"
                "printf 'C:\\\\fake\\\\%s\\n' \"${2##*/}\"\n");
    const DesktopCase cases[] = {
        {"a Linux desktop", {{"DISPLAY", ":7"}}, {"xdg-open"}, "xdg-open " + video, "xdg-open python.txt"},
        {"WSL with wslview",
         {{"WSL_DISTRO_NAME", "Test"}},
         {"wslview", "explorer.exe", "xdg-open"},
         "wslview " + video,
         "wslview python.txt"},
        {"WSL without wslview, WSLg's display too",
         {{"WSL_DISTRO_NAME", "Test"}, {"DISPLAY", ":0"}},
         {"explorer.exe", "xdg-open"},
         "explorer.exe " + video,
         "explorer.exe C:\\fake\\python.txt"},
        // Inherited across exec, SIGCHLD ignored would have wslpath reaped unseen, its answer lost.
        {"WSL without wslview, SIGCHLD ignored by the caller",
         {{"WSL_DISTRO_NAME", "Test"}},
         {"explorer.exe", "xdg-open"},
         "explorer.exe " + video,
         "explorer.exe C:\\fake\\python.txt",
         {SIGCHLD}},
    };
    add_pager("pager-of-mine");
    for (const DesktopCase& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const char* opener : {"xdg-open", "wslview", "explorer.exe"}) fs::remove(root_ / "bin" / opener);
        for (const std::string& opener : c.openers) add_opener(opener);
        fs::remove(log() / "opened");
        Environment environment = c.environment;
        environment.emplace_back("PAGER", "pager-of-mine");
        TerminalSetup with_signals = setup(environment);
        with_signals.ignored_signals = c.ignored_signals;
        Terminal terminal(with_signals);
        ASSERT_TRUE(terminal.wait_for("\n Selection:  ")) << terminal.screen;
        terminal.type("1\r");
        ASSERT_TRUE(terminal.wait_for("First watch this video. Press enter...")) << terminal.screen;
        terminal.type("\r");
        // Openers are started detached and record in their own time.
        ASSERT_TRUE(poll_until([&] { return recorded("opened") == c.video_opened + "\n"; }))
            << *recorded("opened");
        ASSERT_TRUE(terminal.wait_for("Press enter once finished...")) << terminal.screen;
        terminal.type("\r");
        ASSERT_TRUE(terminal.wait_for("back to the main menu\r\n")) << terminal.screen;
        ASSERT_TRUE(poll_until([&] {
            return recorded("opened") == c.video_opened + "\n" + c.document_opened + "\n";
        })) << recorded("opened").value_or("nothing opened");
        EXPECT_EQ(recorded("pager.args"), std::nullopt);
        EXPECT_EQ(terminal.screen.find("Open this address"), std::string::npos);
    }
    EXPECT_EQ(recorded("wslpath.args"), "-w\n" + (work() / "python.txt").string() + "\n");
}

// A pager that closes its input before the end of a long text costs no message, and the program
// goes on once it has ended.
TEST_F(NoDesktop, APagerThatQuitsEarlyCostsNoMessage) {
    std::string long_text;
    while (long_text.size() < 512 * 1024) long_text += "A line of a long document, read no further.\n";
    std::ofstream(work() / "print.txt", std::ios::binary | std::ios::trunc) << long_text;
    add_program("less",
                "head -c 100 > \"$log/pager.document\"\nexec 0<&-\necho 'pager is done'\n"
                "read answer < /dev/tty\n");
    Terminal terminal(setup());
    ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
    ASSERT_TRUE(terminal.wait_for("pager is done")) << terminal.screen;
    terminal.type("q\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    EXPECT_EQ(recorded("pager.document"), long_text.substr(0, 100));
    terminal.type("\r");
    EXPECT_TRUE(terminal.wait_for("Try it for yourself.")) << terminal.screen;
}

// Whether every time `on` was written, `off` was written after it.
bool left(const std::string& screen, const std::string& on, const std::string& off) {
    const std::size_t entered = screen.rfind(on);
    return entered == std::string::npos || screen.find(off, entered) != std::string::npos;
}

// A signal that ends the program while less runs, alone or at the end of a pipeline, ends that
// too: no pager process is left, the screen is out of less's alternate screen and keypad mode
// (and never told to leave one less did not enter) and out of the mouse reporting --mouse turned
// on, the settings are as found, and the program
// ends by the signal. So too where libedit cannot be loaded: an empty file of its name first on
// the loader's path.
TEST_F(NoDesktop, SigtermOrSighupWhileAPagerRunsLeaveNoPagerBehind) {
    if (std::string(ZELVANE_LESS).empty()) GTEST_SKIP() << "less is not installed";
    const termios before = zelvane::testing::fresh_settings();
    // Each records its process id, then becomes the real program.
    add_program("less", "echo $$ >> \"$log/pager.pids\"\nexec '" + std::string(ZELVANE_LESS) + "' \"$@\"\n");
    add_program("cat", "echo $$ >> \"$log/pager.pids\"\nexec cat \"$@\"\n");
    const bool libedit_can_be_hidden = !std::strchr(ZELVANE_LIBEDIT_NAME, '/');
    const fs::path no_libedit = root_ / "no-libedit";
    fs::create_directories(no_libedit);
    std::ofstream(no_libedit / ZELVANE_LIBEDIT_NAME) << "not a library";
    struct Case {
        const char* pager;
        const char* less_options;
        int processes;
        bool without_libedit = false;
    };
    for (const int signal_number : {SIGTERM, SIGHUP}) {
        for (const Case& c : {Case{"", "", 1}, Case{"cat | less", "", 2}, Case{"", "-X", 1},
                              Case{"", "--mouse", 1}, Case{"", "", 1, true}}) {
            SCOPED_TRACE(std::string(strsignal(signal_number)) + ", PAGER=" + c.pager +
                         ", LESS=" + c.less_options + (c.without_libedit ? ", without libedit" : ""));
            if (c.without_libedit && !libedit_can_be_hidden) continue;  // loaded by its full path
            fs::remove(log() / "pager.pids");
            Environment changes = {{"PAGER", c.pager}, {"LESS", c.less_options}};
            if (c.without_libedit) changes.emplace_back("LD_LIBRARY_PATH", no_libedit.string());
            Terminal terminal(setup(changes));
            ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
            ASSERT_TRUE(terminal.wait_for("\x1b[?1h")) << terminal.screen;
            ASSERT_TRUE(terminal.wait_for("================")) << terminal.screen;
            kill(terminal.pid(), signal_number);
            const int status = terminal.wait_status();
            EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
            EXPECT_TRUE(terminal.read_to_end()) << "the terminal is still held open";
            std::ifstream pids(log() / "pager.pids");
            int count = 0;
            for (pid_t pid = 0; pids >> pid; ++count) {
                EXPECT_TRUE(poll_until([&] { return kill(pid, 0) != 0 && errno == ESRCH; }))
                    << "left running: " << pid;
            }
            EXPECT_EQ(count, c.processes);
            const std::string_view less_options = c.less_options;
            if (less_options == "-X") {
                EXPECT_EQ(terminal.screen.find("\x1b[?1049"), std::string::npos) << terminal.screen;
            } else {
                EXPECT_TRUE(left(terminal.screen, "\x1b[?1049h", "\x1b[?1049l"))
                    << "still in the alternate screen";
            }
            EXPECT_TRUE(left(terminal.screen, "\x1b[?1h", "\x1b[?1l")) << "still in keypad mode";
            if (less_options == "--mouse") {
                EXPECT_NE(terminal.screen.find("\x1b[?1000h"), std::string::npos) << "less reported no mouse";
                EXPECT_TRUE(left(terminal.screen, "\x1b[?1000h", "\x1b[?1000l"))
                    << "mouse reporting still on";
            }
            EXPECT_TRUE(same_settings(before, terminal.settings()));
        }
    }
}

// Ctrl-Z in the pager stops the program with it, as a shell's job, with the terminal as found;
// `fg` continues both, and the pager reads the keys that follow: a stand-in that reads a line,
// and less itself, which leaves its screen on the stop and takes it again after.
TEST_F(NoDesktop, CtrlZInThePagerStopsTheProgramAndFgContinuesBoth) {
    const termios before = zelvane::testing::fresh_settings();
    for (const bool real_less : {false, true}) {
        SCOPED_TRACE(real_less ? "less" : "a stand-in");
        if (real_less && std::string(ZELVANE_LESS).empty()) GTEST_SKIP() << "less is not installed";
        fs::remove(root_ / "bin" / "less");
        if (real_less) {
            fs::create_symlink(ZELVANE_LESS, root_ / "bin" / "less");
        } else {
            add_pager("less");
        }
        Terminal terminal(setup());
        ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
        // The title's underline: the menu names the topic too.
        ASSERT_TRUE(terminal.wait_for(real_less ? "================" : "pager is reading"))
            << terminal.screen;
        terminal.type("\x1a");
        ASSERT_TRUE(terminal.wait_until_stopped()) << terminal.screen;
        EXPECT_TRUE(same_settings(before, terminal.settings()));
        terminal.screen.clear();
        terminal.continue_in_foreground();
        if (real_less) {
            ASSERT_TRUE(terminal.wait_for("================"))
                << "less did not draw again: " << terminal.screen;
        }
        terminal.type(real_less ? "q" : "q\r");
        ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
        if (!real_less) {
            EXPECT_EQ(recorded("pager.answer"), "q\n");
        }
    }
}

// Ctrl-Z in less, then whatever a shell does with the stopped job: the tutorial is never left
// frozen, running alone, or with the pager behind it. Continued, it draws its next prompt once.
TEST_F(NoDesktop, CtrlZInThePagerThenFgBgKillOrAClosedTerminal) {
    if (std::string(ZELVANE_LESS).empty()) GTEST_SKIP() << "less is not installed";
    using zelvane::testing::has_ended;
    namespace job_control = zelvane::testing::job_control;
    add_program("less", "echo $$ > \"$log/pager.pid\"\nexec '" + std::string(ZELVANE_LESS) + "' \"$@\"\n");
    struct Case {
        const char* what;
        std::vector<job_control::Command> commands;
        bool hang_up;
    };
    const Case cases[] = {
        {"fg", {job_control::fg}, false},
        {"bg, then bash's fg", {job_control::bg, job_control::give_back}, false},
        {"kill %1", {job_control::kill_job}, false},
        {"a closed terminal", {}, true},
        {"bg, then a closed terminal", {job_control::bg}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(log() / "pager.pid");
        Terminal terminal(setup());
        ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
        ASSERT_TRUE(terminal.wait_for("================")) << terminal.screen;
        terminal.type("\x1a");
        ASSERT_TRUE(terminal.wait_until_stopped()) << terminal.screen;
        const pid_t pager = std::stoi(recorded("pager.pid").value_or("0"));
        terminal.screen.clear();
        for (const job_control::Command command : c.commands) {
            if (command == job_control::give_back) {
                ASSERT_TRUE(terminal.wait_until_waiting_for_the_terminal());
            }
            terminal.command(command);
        }
        if (c.hang_up) terminal.hang_up();
        const bool continues = !c.hang_up && c.commands.back() != job_control::kill_job;
        if (continues) {
            ASSERT_TRUE(terminal.wait_for("================")) << "less did not draw again";
            terminal.type("q");
            ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
            terminal.type("\r");
            ASSERT_TRUE(terminal.wait_for("Try it for yourself.")) << terminal.screen;
            EXPECT_EQ(zelvane::testing::times_before(terminal.screen, "press enter", "Try it"), 1U)
                << terminal.screen;
            continue;
        }
        const auto both_ended = [&] { return has_ended(terminal.pid()) && has_ended(pager); };
        EXPECT_TRUE(poll_until(both_ended, std::chrono::seconds(1)))
            << "a second after: the program " << (has_ended(terminal.pid()) ? "ended" : "runs")
            << ", the pager " << (has_ended(pager) ? "ended" : "runs");
    }
}

// A resize while the pager runs is the pager's: the prompt after it is drawn once, at the width
// the terminal has then, and takes the next key.
TEST_F(NoDesktop, AResizeWhileThePagerRunsLeavesThePromptAfterItDrawnOnce) {
    add_pager("less");
    Terminal terminal(setup());
    ASSERT_NO_FATAL_FAILURE(choose_print_statements(terminal));
    ASSERT_TRUE(terminal.wait_for("pager is reading")) << terminal.screen;
    terminal.screen.clear();
    terminal.resize(40, 24);
    terminal.type("q\r");
    ASSERT_TRUE(terminal.wait_for("press enter to continue..")) << terminal.screen;
    terminal.type("\r");
    ASSERT_TRUE(terminal.wait_for("Try it for yourself.")) << terminal.screen;
    const std::string before_answer = terminal.screen.substr(0, terminal.screen.find("Try it"));
    EXPECT_EQ(before_answer.find("press enter"), before_answer.rfind("press enter")) << terminal.screen;
}

}  // namespace
