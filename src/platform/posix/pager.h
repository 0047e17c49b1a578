#pragma once
// The document shown at the terminal in the user's pager, where no desktop can show it.

#include <string>
#include <string_view>
#include <vector>

namespace zelvane::platform {

// Shows `text` at the terminal in the user's pager and waits until they leave it; false where no
// pager could be started (the caller then writes the text out). `less_options` are given to less
// only.
bool show_in_pager(std::string_view text, const std::vector<std::string>& less_options);

}  // namespace zelvane::platform
