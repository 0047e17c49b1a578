#pragma once
// Each lesson routine beside its lesson document: the one place where a topic's document is
// named. The build reads the names from this table (one row a line, as below) for the install
// rules, the installer and the tests.

#include <array>
#include <string_view>

#include "console/console.h"
#include "lessons/lessons.h"

namespace zelvane {

struct LessonDocument {
    void (*routine)(Console&);
    std::string_view document;
};

inline constexpr std::array<LessonDocument, 7> lesson_documents{{
    {pythons, "python.txt"},
    {printstatements, "print.txt"},
    {objects_operators, "objects_operators.txt"},
    {modules, "modules.txt"},
    {functions_methods, "functions.txt"},
    {lists_dictionaries, "lists_dictionaries.txt"},
    {whileloop_ifelse, "while_if.txt"},
}};

// The document of `routine`'s lesson; empty for a routine that is no lesson. Not for constant
// expressions: not every build may compare the addresses of functions there.
inline std::string_view document_of(void (*routine)(Console&)) {
    for (const LessonDocument& row : lesson_documents) {
        if (row.routine == routine) return row.document;
    }
    return {};
}

}  // namespace zelvane
