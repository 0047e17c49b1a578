#pragma once
// Each lesson routine beside its lesson document, as lessons/lesson_documents.list pairs them.

#include <array>
#include <string_view>

#include "console/console.h"
#include "lessons/lessons.h"

namespace zelvane {

struct LessonDocument {
    void (*routine)(Console&);
    std::string_view document;
};

// The rows of lessons/lesson_documents.list, made into a header by the build.
#include "lessons/lesson_document_rows.h"

// The document of `routine`'s lesson; empty for a routine that is no lesson. Not for constant
// expressions: not every build may compare the addresses of functions there.
inline std::string_view document_of(void (*routine)(Console&)) {
    for (const LessonDocument& row : lesson_documents) {
        if (row.routine == routine) return row.document;
    }
    return {};
}

}  // namespace zelvane
