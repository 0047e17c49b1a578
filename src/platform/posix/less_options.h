#pragma once
// What the options less is given leave it doing with the screen, read as less reads them from
// LESS and from its arguments: a pager ended by a signal leaves these on, and the program puts
// them back itself.

#include <string>
#include <string_view>
#include <vector>

namespace zelvane::platform::less_options {

struct ScreenUse {
    bool alternate_screen = true;  // unless -X or --no-init
    bool keypad_mode = true;       // unless --no-keypad
    bool mouse_reporting = false;  // with --mouse or --MOUSE
};

// `environment` is LESS, read first and as a whole, where the dashes may be left out; then each
// of `arguments` is read as one argument, where an option begins with a dash.
ScreenUse screen_use(std::string_view environment, const std::vector<std::string>& arguments);

}  // namespace zelvane::platform::less_options
