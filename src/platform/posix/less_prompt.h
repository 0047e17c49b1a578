#pragma once
// The prompt that less shows beneath a lesson document the program gives it through a pipe: the
// document's name, where the reader is, and how to read on and go back, which a beginner cannot
// know yet.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane {

// The options that give less this prompt for the document `name` of `lines` lines, read at a
// terminal `width` columns wide (0: unknown). The keys are chosen so that the prompt fits, with
// "q" last, since less cuts a prompt too wide for the screen from its start. The prompt is given
// for each of less's prompt styles (-Ps, -Pm, -PM), so that a user's LESS=-m or -M keeps it.
std::vector<std::string> less_prompt_options(std::string_view name, std::size_t lines, std::size_t width);

}  // namespace zelvane
