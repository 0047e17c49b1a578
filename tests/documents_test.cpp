// Every document a lesson opens is shipped in the lessons folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "session.h"

namespace zelvane::testing {
namespace {

TEST(LessonDocuments, EveryDocumentALessonOpensExists) {
    for (int number = 1; number <= 7; ++number) {
        // The number chooses the lesson, and the two empty lines are typed at the prompts after
        // it; then the script is used up and input ends.
        const ScriptedConsole console = play({std::to_string(number), "", ""});
        ASSERT_FALSE(console.opened.empty()) << "lesson " << number;
        for (const std::string& name : console.opened) {
            // Web pages are opened by address and have no file in the folder.
            if (name.starts_with("https://")) continue;
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ZELVANE_LESSONS_DIR) / name))
                << name << " (lesson " << number << ")";
        }
    }
}

}  // namespace
}  // namespace zelvane::testing
