/*
 * Has the user build a list of four items and type the call that prints the fourth. One attempt
 * covers both the items and the answer, so a wrong answer discards the list and starts again from
 * the first item. The accepted attempt carries its list out of the loop, and its item is then
 * shown.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lessons/frame.h"
#include "lessons/lesson_documents.h"
#include "text/literal.h"

namespace zelvane {
namespace {

// clang-format off
constexpr std::string_view item_prompts[] = {
    "Enter a word or number and it will be added to a list\n",
    "Enter another\n",
    "Enter another\n",
    "Enter one more\n",
};
constexpr std::string_view print_fourth =
    "\n Now using the print function, print out the 4th item in this list programatically. The name of this list is \"list\"\n";
// clang-format on

struct Attempt {
    std::vector<std::string> list;
    std::string answer;
};

// Collects a fresh list of four items, shows it and reads the user's print call.
Attempt make_attempt(Console& console) {
    Attempt attempt;
    for (std::string_view prompt : item_prompts) attempt.list.push_back(console.ask(prompt));
    console.say("\n This is your list: " + literal_notation(attempt.list));
    attempt.answer = console.ask(print_fourth);
    return attempt;
}

}  // namespace

void lists_dictionaries(Console& console) {
    opening_step(console, document_of(lists_dictionaries));
    // Dereferencing is sound because the reaction made by saying returns true each time, so the
    // loop ends only with an accepted attempt.
    const Attempt done = *repeat_until([&] { return make_attempt(console); },
                                       [](const Attempt& a) { return a.answer == "print(list[3])"; },
                                       saying(console, "Wrong iteration."));
    // Indexes count from 0, so 3 is the fourth item; it exists because item_prompts has four
    // entries, each adding one item.
    console.say(done.list[3]);
    closing_prompt(console,
                   "\nYou have finished this section. Type \"main()\" to go back to the main menu\n");
}

}  // namespace zelvane
