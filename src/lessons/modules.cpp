#include <string>
#include <string_view>

#include "lessons/frame.h"
#include "lessons/lesson_documents.h"

namespace zelvane {
namespace {

struct Stage {
    std::string_view prompt;
    std::string_view expected;
    std::string_view reaction;
};

// clang-format off
constexpr Stage try_the_call{
    "\n Type \"sleep(5)\" without the quotes to make the program do nothing for 5 seconds\n",
    "sleep(5)", "please retype\n"};
constexpr Stage import_sleep{
    "\nLet's first import the sleep method from the time module:\n Type 'from time import sleep'\n",
    "from time import sleep", "try again"};
constexpr Stage call_again{
    " You did it! now type 'sleep(5)' again to witness the magic\n",
    "sleep(5)", "try again"};

// Why the first try failed, in the words older Pythons use for a name that a function reads before
// it imports it.
constexpr std::string_view import_missing =
    " It didn't work because of this error: local variable 'sleep' referenced before assignment\n"
    " You need to first import the module 'Time' to be able to use it's function 'sleep' in your program";
// clang-format on

// Runs a stage until its expected line comes; false when the user goes back to the menu instead.
bool run_stage(Console& console, const Stage& stage) {
    const auto passed =
        repeat_until([&] { return console.ask(stage.prompt); }, exactly(stage.expected),
                     [&](const std::string& line) {
                         if (line != "main()") {
                             console.say(stage.reaction);
                             return true;
                         }
                         return console.ask("are you sure you want to go to the main menu? y or n \n") != "y";
                     });
    return passed.has_value();
}

}  // namespace

void modules(Console& console) {
    opening_step(console, document_of(modules));
    console.say("Try using this method of the popular module \"Time\": sleep(5)\n");
    if (!run_stage(console, try_the_call)) return;
    console.clear_screen();
    console.say(import_missing);
    if (!run_stage(console, import_sleep)) return;
    console.clear_screen();
    if (!run_stage(console, call_again)) return;
    console.pause(5);
    console.say("And 5 seconds have passed, good job!\n");
    console.pause(2);
    console.say("you are finished with this topic!");
    console.pause(3);
}

}  // namespace zelvane
