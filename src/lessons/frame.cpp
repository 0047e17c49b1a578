/*
 * Holds the steps that open and close a lesson, and two lessons that need little more than these.
 * A lesson function passes its own address to document_of to find its document, and returns once
 * the closing prompt gets its line.
 */
#include "lessons/frame.h"

#include "lessons/lesson_documents.h"

namespace zelvane {
namespace {

// A widely linked free course for beginners.
constexpr std::string_view introductory_video = "https://www.youtube.com/watch?v=rfscVS0vtbw";

// Waits for Enter, whatever is typed before it, then clears the screen.
void wait_for_enter(Console& console, std::string_view prompt) {
    console.ask(prompt);
    console.clear_screen();
}

}  // namespace

void opening_step(Console& console, std::string_view document) {
    console.open_document(document);
    wait_for_enter(console, "press enter to continue..");
}

void closing_prompt(Console& console, std::string_view prompt) {
    // The typed text is only compared, not run, and must match to the character: "main() " with a
    // trailing space gets "Retry".
    exercise_step(console, prompt, exactly("main()"), "Retry\n");
}

void pythons(Console& console) {
    wait_for_enter(console, "First watch this video. Press enter...");
    console.open_document(introductory_video);
    wait_for_enter(console, "Press enter once finished...");
    // Unlike opening_step, no wait or clearing follows, so the closing prompt comes straight after
    // the document is opened.
    console.open_document(document_of(pythons));
    closing_prompt(console, "You have finished this section. Type \"main()\" to go back to the main menu\n");
}

void whileloop_ifelse(Console& console) {
    opening_step(console, document_of(whileloop_ifelse));
    closing_prompt(console,
                   "\n You have finished this section. Type \"main()\" to go back to the main menu\n");
}

}  // namespace zelvane
