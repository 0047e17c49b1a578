/*
 * Has the user type a print call and echoes what it would print, by cutting the call's opening and
 * closing out of the line rather than running it. Only the opening is required for the line to be
 * accepted.
 */
#include <string>
#include <string_view>

#include "lessons/frame.h"
#include "lessons/lesson_documents.h"

namespace zelvane {
namespace {

constexpr std::string_view call_opening = "print(\"";
constexpr std::string_view call_closing = "\")";

// clang-format off
constexpr std::string_view prompt =
    "Try it for yourself.\n"
    " type      print(\"\")       with any word within the parantheses\n\n";
constexpr std::string_view retype =
    "please retype. Make sure it is like this example, no extra spaces or parantheses:  print(\"word\") \n";
// clang-format on

// One left-to-right pass: text that comes together only where an occurrence was cut out stays.
std::string remove_all(std::string_view text, std::string_view piece) {
    std::string rest;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(piece, at);
        // When nothing more is found, found is npos and the huge count makes substr take the whole
        // rest. The piece must not be empty, or at would never advance.
        rest.append(text.substr(at, found - at));
        if (found == std::string_view::npos) return rest;
        at = found + piece.size();
    }
}

}  // namespace

void printstatements(Console& console) {
    opening_step(console, document_of(printstatements));
    const std::string line = exercise_step(
        console, prompt,
        [](std::string_view typed) { return typed.find(call_opening) != std::string_view::npos; }, retype);
    // For print("hi") the inner call leaves hi") and the outer one leaves hi. Text before the
    // opening is kept as well.
    console.say(remove_all(remove_all(line, call_opening), call_closing) + "\n");
    closing_prompt(console, "You have finished this section. Type \"main()\" to go back to the main menu\n");
}

}  // namespace zelvane
