#pragma once
// Whole sessions played through a scripted console, and the texts that every session shows.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/scripted_console.h"
#include "lessons/lesson_documents.h"
#include "menu/menu.h"

namespace zelvane::testing {

// The menu as it stands after a clear screen or a refusal, up to the selection prompt.
inline const std::string menu_screen =
    "Welcome to Part 1 of Zelvane: A text based Python Adventure\n"
    "\n 1 - Python, an interpreted language? \n 2 - Print Statements \n 3 - Objects & Operators \n"
    " 4 - Modules \n 5 - Functions & Methods \n 6 - Lists & Dictionaries \n"
    " 7 - While Loops & If Else Statements \n\n"
    "\n"
    "Enter the number of the topic you'd like to choose.\n\n"
    "\n Selection:  ";

inline const std::string finished =
    "You have finished this section. Type \"main()\" to go back to the main menu\n";

// Plays `lines` from program start until the script runs out.
inline ScriptedConsole play(std::vector<std::string> lines) {
    ScriptedConsole console(std::move(lines));
    EXPECT_EQ(run_session(console), 0);
    return console;
}

// The transcript of choosing `number` at a fresh menu, up to the lesson's first output.
inline std::string enter_lesson(const std::string& number) {
    return "<clear>" + menu_screen + number + "\n<clear>";
}

// The mark that the opening of `lesson`'s document leaves in a transcript.
inline std::string opening_of(void (*lesson)(Console&)) {
    return "<open " + std::string(document_of(lesson)) + ">";
}

// The transcript from typing "main()" at a closing prompt to the end of input at the menu.
inline const std::string back_to_menu = "main()\n<clear>" + menu_screen + "\n";

}  // namespace zelvane::testing
