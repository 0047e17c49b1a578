// The prompt less is given beneath a lesson document: the name as it is, the position, (END) and
// the keys, as many as fit, with q last; the same for each of less's prompt styles.
#include "platform/posix/less_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvane {
namespace {

const std::string position = "?ltlines %lt-%lb:?pB%pB\\%:..";
const std::string short_position = "?lt%lt-%lb:?pB%pB\\%:..";

struct Case {
    const char* what;
    std::string name;
    std::size_t lines;
    std::size_t width;
    std::string prompt;
};

TEST(LessPrompt, TellsTheNameThePositionAndTheKeysThatFit) {
    const Case cases[] = {
        {"80 columns: every key", "print.txt", 201, 80,
         "print\\.txt " + position +
             "?e (END) (b\\: back, q\\: back to the lesson): (Space\\: more, b\\: back, q\\: back to the "
             "lesson)."},
        {"unknown width: every key", "print.txt", 201, 0,
         "print\\.txt " + position +
             "?e (END) (b\\: back, q\\: back to the lesson): (Space\\: more, b\\: back, q\\: back to the "
             "lesson)."},
        {"a long name at 80 columns: q says less", "lists_dictionaries.txt", 1000, 80,
         "lists_dictionaries\\.txt " + position +
             "?e (END) (b\\: back, q\\: lesson): (Space\\: more, b\\: back, q\\: lesson)."},
        {"40 columns", "print.txt", 257, 40,
         "print\\.txt " + short_position + "?e (END) q\\: lesson: q\\: lesson."},
        {"too narrow for the name", "lists_dictionaries.txt", 309, 40,
         short_position + "?e (END) q\\: lesson: q\\: lesson."},
        {"less's own characters in the name", "a?b:c.d%e\\f", 9, 80,
         "a\\?b\\:c\\.d\\%e\\\\f " + position +
             "?e (END) (b\\: back, q\\: back to the lesson): (Space\\: more, b\\: back, q\\: back to the "
             "lesson)."},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> expected{"-Ps" + c.prompt, "-Pm" + c.prompt, "-PM" + c.prompt};
        EXPECT_EQ(less_prompt_options(c.name, c.lines, c.width), expected) << c.what;
    }
}

}  // namespace
}  // namespace zelvane
