// The lesson documents and the exercises that follow them: every document a lesson opens is
// shipped, and each document's "In Zelvane" section shows, exactly as they are to be typed, the
// lines with which its exercise is passed on the first try.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/session.h"
#include "lessons/lesson_documents.h"

namespace zelvane::testing {
namespace {

const std::filesystem::path lessons_dir = ZELVANE_LESSONS_DIR;

TEST(LessonDocuments, EveryDocumentALessonOpensExists) {
    for (int number = 1; number <= 7; ++number) {
        const ScriptedConsole console = play({std::to_string(number), "", ""});
        ASSERT_FALSE(console.opened.empty()) << "lesson " << number;
        for (const std::string& name : console.opened) {
            if (name.starts_with("https://")) continue;
            EXPECT_TRUE(std::filesystem::is_regular_file(lessons_dir / name))
                << name << " (lesson " << number << ")";
        }
    }
}

// A line the learner types, and what the lesson writes right after taking it; after the last
// line of a run, that is everything up to the lesson's return.
struct Typed {
    std::string line;
    std::string answer;
};

// One way through a lesson, as its document teaches it.
struct Walkthrough {
    void (*lesson)(Console&);
    int enters;  // Enter presses at the lesson's own prompts before its document is read
    std::vector<Typed> typed;
    std::vector<std::string> shown;  // lines of the lesson's output that the document quotes
};

const std::string sleep_ends =
    "<pause 5>And 5 seconds have passed, good job!\n\n<pause 2>you are finished with this topic!\n<pause 3>";

// clang-format off
const Walkthrough walkthroughs[] = {
    {pythons, 2, {{"main()", ""}}, {}},
    {printstatements, 1, {{"print(\"hello\")", "hello\n\n"}, {"main()", ""}}, {}},
    {objects_operators, 1,
     {{"3", "Enter another\n"},
      {"4", "\nI combine 3 and 4 by just converting both to a string: 34\n"},
      {"main()", ""}},
     {"I combine 3 and 4 by just converting both to a string: 34"}},
    {modules, 1,
     {{"sleep(5)", "<clear> It didn't work"},
      {"from time import sleep", "<clear> You did it!"},
      {"sleep(5)", sleep_ends}},
     {}},
    {modules, 1,
     {{"main()", "are you sure you want to go to the main menu? y or n \n"}, {"y", ""}}, {}},
    {functions_methods, 1,
     {{"def multiplyFunction():", "def multiplyFunction():\n"},
      {"    a = 5", "    a = 5\n"},
      {"    b = 10", "    b = 10\n"},
      {"    multiply(a,b)", "    multiply(a,b)\n"},
      {"multiplyFunction()", "\n\ndef multiplyFunction():\n"},
      {"main()", ""}},
     {}},
    {functions_methods, 1,
     {{"def multiplyFunction():", "def multiplyFunction():\n"},
      {"    a=5", "    a=5\n"},
      {"    b=10", "    b=10\n"},
      {"    multiply(a,b)", "    multiply(a,b)\n"},
      {"multiplyFunction()", "\n\ndef multiplyFunction():\n"},
      {"main()", ""}},
     {}},
    {lists_dictionaries, 1,
     {{"apple", "Enter another\n"},
      {"5", "Enter another\n"},
      {"pear", "Enter one more\n"},
      {"7", "\n This is your list: ['apple', '5', 'pear', '7']\n"},
      {"print(list[3])", "7\n"},
      {"main()", ""}},
     {"This is your list: ['apple', '5', 'pear', '7']"}},
    {whileloop_ifelse, 1, {{"main()", ""}}, {}},
};
// clang-format on

std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The lesson table names the documents; the folder, and the list the build hands to the install
// rules, the installer and the shell tests, hold exactly those.
TEST(LessonDocuments, TheFolderAndTheBuildsListHoldExactlyTheTablesDocuments) {
    std::vector<std::string> table;
    for (const LessonDocument& row : lesson_documents) table.emplace_back(row.document);
    std::vector<std::string> in_folder;
    for (const auto& entry : std::filesystem::directory_iterator(lessons_dir)) {
        if (entry.path().extension() == ".txt") in_folder.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(sorted(in_folder), sorted(table));
    EXPECT_EQ(lines_of(ZELVANE_DOCUMENT_LIST), table);
}

// A document is read in an 80-column terminal, a pager or Notepad: plain ASCII with LF line
// ends, no line wider than 80 columns and no tab, whose width differs between viewers.
TEST(LessonDocuments, FitAnEightyColumnTerminalInPlainAscii) {
    for (const LessonDocument& row : lesson_documents) {
        const std::vector<std::string> lines = lines_of(lessons_dir / row.document);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string where = std::string(row.document) + ":" + std::to_string(i + 1);
            EXPECT_LE(line.size(), 80u) << where;
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c < 0x7f; }))
                << where << " holds a byte that is not printable ASCII";
        }
    }
}

bool is_underline(const std::string& line, const std::string& above) {
    return !line.empty() && line.size() == above.size() &&
           std::all_of(line.begin(), line.end(), [](char c) { return c == '-'; });
}

// The lines of the document's section headed `title`, up to the next heading.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& title) {
    std::vector<std::string> found;
    bool inside = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (is_underline(lines[i + 1], lines[i])) {
            inside = lines[i] == title;
            ++i;
        } else if (inside) {
            found.push_back(lines[i]);
        }
    }
    return found;
}

bool is_heading(const std::vector<std::string>& lines, std::size_t i) {
    if (i + 1 >= lines.size() || lines[i].empty() || lines[i + 1].empty()) return false;
    const std::string& below = lines[i + 1];
    return std::all_of(below.begin(), below.end(), [&](char c) { return c == below[0]; }) &&
           (below[0] == '-' || below[0] == '=');
}

// What is out of place among the mark lines of the passages for one medium, or empty: each
// passage opens after a blank line, holds neither a heading nor another passage, and closes with
// [End] before a blank line and before the next heading.
std::string passage_fault(const std::vector<std::string>& lines) {
    bool open = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        const bool blank_before = i == 0 || lines[i - 1].empty();
        const bool blank_after = i + 1 == lines.size() || lines[i + 1].empty();
        if (lines[i] == "[At a terminal]" || lines[i] == "[In the page]") {
            if (open) return where + "a passage opens inside another";
            if (!blank_before) return where + "no blank line before the passage";
            open = true;
        } else if (lines[i] == "[End]") {
            if (!open) return where + "[End] with no passage open";
            if (!blank_after) return where + "no blank line after [End]";
            open = false;
        } else if (open && is_heading(lines, i)) {
            return where + "a heading inside a passage";
        }
    }
    return open ? "a passage left open at the end" : "";
}

// Inline code never goes over a line break, so its backticks pair on each line of a paragraph or
// list item; the first line that uses it says, in its paragraph, that they are not typed.
std::string inline_code_fault(const std::vector<std::string>& lines) {
    bool told = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("    ")) continue;
        const auto backticks = std::count(line.begin(), line.end(), '`');
        if (backticks % 2 != 0) return "line " + std::to_string(i + 1) + ": a backtick without its partner";
        if (backticks == 0 || told) continue;
        std::string paragraph;
        for (std::size_t j = i; j < lines.size() && !lines[j].empty(); ++j) paragraph += lines[j] + " ";
        if (paragraph.find("not typed") == std::string::npos) {
            return "line " + std::to_string(i + 1) +
                   ": the first inline code does not say the backticks are not typed";
        }
        told = true;
    }
    return "";
}

TEST(LessonDocuments, PlaceTheirMarksAsTheFormatSays) {
    for (const LessonDocument& row : lesson_documents) {
        const std::vector<std::string> lines = lines_of(lessons_dir / row.document);
        EXPECT_EQ(passage_fault(lines), "") << row.document;
        EXPECT_EQ(inline_code_fault(lines), "") << row.document;
    }
}

// Examples are set in by four spaces; the rest of the line is typed, or shown, as it stands.
bool shows(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), "    " + text) != lines.end();
}

TEST(LessonDocuments, ShowEveryLineTheirExerciseTakesAsItIsTyped) {
    for (const Walkthrough& run : walkthroughs) {
        const std::string document(document_of(run.lesson));
        const std::vector<std::string> in_zelvane = section(lines_of(lessons_dir / document), "In Zelvane");
        ASSERT_FALSE(in_zelvane.empty()) << document << " has no \"In Zelvane\" section";
        for (const Typed& typed : run.typed) {
            EXPECT_TRUE(shows(in_zelvane, typed.line)) << document << " does not show: " << typed.line;
        }
        for (const std::string& output : run.shown) {
            EXPECT_TRUE(shows(in_zelvane, output)) << document << " does not quote: " << output;
        }
    }
}

// Plays the lines of `run` into its lesson and checks that each is taken at once.
void play_through(const Walkthrough& run) {
    std::vector<std::string> script(run.enters, "");
    for (const Typed& typed : run.typed) script.push_back(typed.line);
    ScriptedConsole console(script);
    // A refused line is asked for again, and the script then runs out before the lesson ends.
    ASSERT_NO_THROW(run.lesson(console)) << console.transcript;
    EXPECT_TRUE(console.script_used_up());
    EXPECT_NE(std::find(console.opened.begin(), console.opened.end(), document_of(run.lesson)),
              console.opened.end());

    std::size_t at = 0;
    for (const Typed& typed : run.typed) {
        // Typed lines stand on lines of their own, after a prompt that ended its line.
        const std::string echoed = "\n" + typed.line + "\n";
        at = console.transcript.find(echoed, at == 0 ? 0 : at - 1);
        ASSERT_NE(at, std::string::npos) << typed.line;
        at += echoed.size();
        ASSERT_EQ(console.transcript.compare(at, typed.answer.size(), typed.answer), 0)
            << "after " << typed.line << ":\n"
            << console.transcript.substr(at);
        at += typed.answer.size();
    }
    EXPECT_EQ(console.transcript.size(), at) << "the lesson went on:\n" << console.transcript.substr(at);
    for (const std::string& output : run.shown) {
        EXPECT_NE(console.transcript.find(output + "\n"), std::string::npos) << output;
    }
}

TEST(LessonDocuments, TheirExercisesTakeTheLinesAsShownOnTheFirstTry) {
    for (const Walkthrough& run : walkthroughs) {
        SCOPED_TRACE(document_of(run.lesson));
        play_through(run);
    }
}

}  // namespace
}  // namespace zelvane::testing
