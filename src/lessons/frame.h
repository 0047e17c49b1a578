#pragma once
// What the lessons share: the opening step, the closing prompt and the exercise step.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"

namespace zelvane {

// Opens the lesson's document and waits for Enter, then clears the screen.
void opening_step(Console& console, std::string_view document);

// Asks `prompt` until the user types "main()".
void closing_prompt(Console& console, std::string_view prompt);

// The shape of every exercise step: make an attempt, test it, react to a wrong one, repeat.
// `react` returns false when the user leaves the step instead; nothing is returned then.
template <class Attempt, class Accepts, class React>
auto repeat_until(Attempt attempt, Accepts accepts, React react) -> std::optional<decltype(attempt())> {
    for (;;) {
        auto answer = attempt();
        if (accepts(std::as_const(answer))) return answer;
        if (!react(std::as_const(answer))) return std::nullopt;
    }
}

// A reaction that answers every wrong attempt with the same text.
inline auto saying(Console& console, std::string_view text) {
    return [&console, text](const auto&) {
        console.say(text);
        return true;
    };
}

// Asks `prompt` until `accepts` takes the line, saying `reaction` after every other line.
template <class Accepts>
std::string exercise_step(Console& console, std::string_view prompt, Accepts accepts,
                          std::string_view reaction) {
    return *repeat_until([&] { return console.ask(prompt); }, accepts, saying(console, reaction));
}

// A test that takes exactly `expected`.
inline auto exactly(std::string_view expected) {
    return [expected](std::string_view line) { return line == expected; };
}

}  // namespace zelvane
