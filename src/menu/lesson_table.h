#pragma once
// The lessons as the menu offers them; their documents stand beside the routines, in
// lessons/lesson_documents.h.

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "lessons/lesson_documents.h"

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

// The menu shows each row's number and reaches a row by its number minus one; it offers every
// lesson that has a document.
static_assert([] {
    for (std::size_t i = 0; i < opt_list.size(); ++i) {
        if (opt_list[i].number != static_cast<int>(i) + 1) return false;
    }
    return opt_list.size() == lesson_documents.size();
}());

// The title of the lesson whose document is `document`, to head it where it is shown; empty for
// any other name.
inline std::string_view lesson_title_of(std::string_view document) {
    for (const LessonRow& row : opt_list) {
        if (document_of(row.routine) == document) return row.title;
    }
    return {};
}

}  // namespace zelvane
