#pragma once
// Turning the line typed at the menu into a lesson number, as the taught language's int() reads
// a whole number.

#include <string_view>

namespace zelvane {

enum class ChoiceKind { not_a_number, out_of_range, lesson };

struct Choice {
    ChoiceKind kind;
    int lesson;  // 1 to lesson_count when kind is lesson
};

// Reads `line` as a whole number and places it against the lessons 1 to `lesson_count`.
// Any number of digits is compared by value, in one pass, and nothing can overflow.
[[nodiscard]] Choice read_choice(std::string_view line, int lesson_count) noexcept;

}  // namespace zelvane
