/*
 * Builds three public calls on virtual primitives; `ask` turns a missing line into SessionEnded,
 * distinct from an empty line typed.
 */
#include "console/console.h"

namespace zelvane {

std::string Console::ask(std::string_view prompt) {
    std::optional<std::string> line = read_line(prompt);
    if (!line) throw SessionEnded{};
    return std::move(*line);
}

void Console::say(std::string_view text) {
    write(text);
    write("\n");
}

void Console::say_code_line(std::string_view line) {
    write_unbroken(line);
    write("\n");
}

}  // namespace zelvane
