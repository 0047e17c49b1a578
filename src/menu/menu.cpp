#include "menu/menu.h"

#include <new>
#include <string>

#include "menu/choice.h"
#include "menu/lesson_table.h"
#include "text/literal.h"

namespace zelvane {
namespace {

// As the taught language words the error, cutting the shown value after 200 characters.
constexpr std::string_view conversion_error = "invalid literal for int() with base 10: ";
constexpr std::size_t shown_value_chars = 200;

// The range message names the table's last lesson.
const std::string& range_message() {
    static const std::string message =
        "Choose between 1 and " + std::to_string(opt_list.back().number) + "\n";
    return message;
}

constexpr std::string_view illegal_characters =
    "You entered letters, spaces, or a combination of illegal characters, Please try again \n";

const std::string& topic_list() {
    static const std::string list = [] {
        std::string text = "\n";
        for (const LessonRow& row : opt_list) {
            text.append(" ").append(std::to_string(row.number)).append(" - ").append(row.title).append(" \n");
        }
        return text;
    }();
    return list;
}

// Shows the menu until the user picks a lesson, refusing every other line.
const LessonRow& choose_lesson(Console& console) {
    for (;;) {
        console.say("Welcome to Part 1 of Zelvane: A text based Python Adventure");
        console.say(topic_list());
        console.say("");
        console.say("Enter the number of the topic you'd like to choose.\n");
        const std::string line = console.ask("\n Selection:  ");
        const Choice opt_choice = read_choice(line, static_cast<int>(opt_list.size()));
        switch (opt_choice.kind) {
            case ChoiceKind::lesson: return opt_list[static_cast<std::size_t>(opt_choice.lesson - 1)];
            case ChoiceKind::out_of_range: console.say(range_message()); break;
            case ChoiceKind::not_a_number:
                console.say(std::string(conversion_error) + literal_notation_prefix(line, shown_value_chars));
                console.say(illegal_characters);
                break;
        }
    }
}

// Runs `part` of the session and tells how it ended: an ordinary return counts as the input's
// end, the only way a session may end without a fault.
template <class Part>
SessionEnded ending_of(Part part) {
    try {
        part();
    } catch (const SessionEnded& end) {
        return end;
    } catch (const std::bad_alloc&) {
        return {EndReason::out_of_memory};
    }
    return {};
}

}  // namespace

void main(Console& console) {
    for (;;) {
        console.clear_screen();
        const LessonRow& lesson = choose_lesson(console);
        console.clear_screen();
        lesson.routine(console);
    }
}

int run_session(Console& console) {
    SessionEnded end = ending_of([&] { main(console); });
    if (end.reason == EndReason::input_ended) {
        end = ending_of([&] {
            console.say("");
            console.flush();
        });
    } else if (end.reason != EndReason::output_failed) {
        // What was said before the fault still goes out; the fault is what the session ended by.
        (void)ending_of([&] { console.flush(); });
    }
    report_end(end);
    return exit_status(end);
}

}  // namespace zelvane
