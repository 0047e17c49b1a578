// less's options read as less reads them, for what a pager ended by a signal leaves on the screen.
#include "platform/posix/less_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvane::platform::less_options {
namespace {

TEST(LessOptions, ReadAsLessReadsThemFromLessAndTheArguments) {
    struct Case {
        const char* environment;
        std::vector<std::string> arguments;
        bool alternate_screen;
        bool keypad_mode;
        bool mouse_reporting;
    };
    const Case cases[] = {
        {"", {}, true, true, false},
        {"-X", {}, false, true, false},
        {"X", {}, false, true, false},
        {"-RX", {}, false, true, false},
        {"FRX", {}, false, true, false},
        {"-R -X", {}, false, true, false},
        {"--no-init", {}, false, true, false},
        {"--no-keypad --mouse", {}, true, false, true},
        {"--MOUSE", {}, true, true, true},
        // A string option runs to a `$` or the end, spaces and all.
        {"-Pm%f X", {}, true, true, false},
        {"-Ps%f$X", {}, false, true, false},
        {"-PsX$", {}, true, true, false},
        {"-Dn9.1$Ds4.1$X", {}, false, true, false},
        {"+/X", {}, true, true, false},
        // A number runs over its own characters only, after any spaces.
        {"-j5X", {}, false, true, false},
        {"-j.5X", {}, false, true, false},
        {"-x4,8X", {}, false, true, false},
        {"-b 5 X", {}, false, true, false},
        {"-z-2X", {}, false, true, false},
        // After --use-backslash, a backslash takes the next character, `$` too, into the string.
        {"-Ps\\$X", {}, false, true, false},
        {"--use-backslash -Ps\\$X", {}, true, true, false},
        {"--use-backslash -Ps\\\\$X", {}, false, true, false},
        // A long option's value ends the same way.
        {"--prompt=sX$X", {}, false, true, false},
        // The arguments come after LESS, and -+ puts an option back.
        {"-X", {"-+X"}, true, true, false},
        {"", {"-X"}, false, true, false},
        {"", {"X"}, true, true, false},
        {"", {"--mouse"}, true, true, true},
        {"", {"-Pm%f", "X"}, true, true, false},
        {"", {"-Ps%f$X"}, false, true, false},
        {"", {"-P-X"}, true, true, false},
    };
    for (const Case& c : cases) {
        std::string arguments;
        for (const std::string& argument : c.arguments) arguments += " [" + argument + "]";
        SCOPED_TRACE(std::string("LESS=") + c.environment + ", arguments" + arguments);
        const ScreenUse use = screen_use(c.environment, c.arguments);
        EXPECT_EQ(use.alternate_screen, c.alternate_screen);
        EXPECT_EQ(use.keypad_mode, c.keypad_mode);
        EXPECT_EQ(use.mouse_reporting, c.mouse_reporting);
    }
}

}  // namespace
}  // namespace zelvane::platform::less_options
