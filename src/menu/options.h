#pragma once
// The program's few options: a usage and the version, for people and for package tools. Without
// arguments the tutorial starts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/start.h"

namespace zelvane {

// What the answers name that differs between installations and systems.
struct ProgramFacts {
    std::string_view version;
    platform::DocumentsFolder documents;
    platform::HelpFacts help;
};

struct OptionsAnswer {
    int status;
    std::string output;  // for standard output
    std::string error;   // for standard error
};

// The answer to the arguments after the program's name; none when there are none and the
// tutorial is to start.
[[nodiscard]] std::optional<OptionsAnswer> answer_options(const std::vector<std::string>& arguments,
                                                          const ProgramFacts& facts);

// Answers the program's own arguments on its standard streams. The exit status when they were
// answered; none when the tutorial is to start.
[[nodiscard]] std::optional<int> answer_program_options(int argc, char** argv);

}  // namespace zelvane
