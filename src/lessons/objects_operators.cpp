/*
 * Asks for two short inputs and shows them joined as text, followed by the line of code that does
 * the same. Both inputs form one attempt, so if either is too long the user enters both again.
 */
#include <array>
#include <string>
#include <string_view>

#include "lessons/frame.h"
#include "lessons/lesson_documents.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

// clang-format off
constexpr std::string_view too_long =
    "I checked the length of your input and it is greater than 1 meaning you didn't type in what was asked for. Try again \n\n ";
constexpr std::string_view code_line =
    "print('I combine '+str(in1) +' and '+ str(in2)+' by just converting both to a string: '+str(in1)+str(in2))";
// clang-format on

}  // namespace

void objects_operators(Console& console) {
    opening_step(console, document_of(objects_operators));
    using Answers = std::array<std::string, 2>;
    const Answers answers = *repeat_until(
        [&] {
            // Braces evaluate their elements from left to right, which keeps the two questions in
            // order; as arguments of an ordinary function call they could be asked in either
            // order.
            return Answers{console.ask("Enter a number between 1 and 9 or a single letter\n"),
                           console.ask("Enter another\n")};
        },
        [](const Answers& typed) { return utf8::length(typed[0]) <= 1 && utf8::length(typed[1]) <= 1; },
        saying(console, too_long));
    const std::string& first = answers[0];
    const std::string& second = answers[1];
    // The inputs stay strings, so 4 and 5 end the sentence with 45, not 9. An empty line also
    // passes the length test and adds nothing here.
    console.say("\nI combine " + first + " and " + second + " by just converting both to a string: " + first +
                second);
    console.say("\n");
    console.say("This is how it looks altogether: ");
    console.say_code_line(code_line);
    console.say("Notice that spaceing matters when printing\n");
    closing_prompt(console,
                   "\nYou have finished this section. Type \"main()\" to go back to the main menu\n");
}

}  // namespace zelvane
