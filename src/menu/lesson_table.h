#pragma once
// The lessons as the menu offers them.

#include <array>
#include <string_view>

#include "console/console.h"
#include "lessons/lessons.h"

namespace zelvane {

struct LessonRow {
    int number;
    std::string_view title;
    void (*routine)(Console&);
};

inline constexpr std::array<LessonRow, 7> opt_list{{
    {1, "Python, an interpreted language?", pythons},
    {2, "Print Statements", printstatements},
    {3, "Objects & Operators", objects_operators},
    {4, "Modules", modules},
    {5, "Functions & Methods", functions_methods},
    {6, "Lists & Dictionaries", lists_dictionaries},
    {7, "While Loops & If Else Statements", whileloop_ifelse},
}};

}  // namespace zelvane
