#include "platform/line_editor.h"

namespace zelvane::platform {

// The console's own editing serves: arrows, history and F7 come with its cooked reading.
std::unique_ptr<LineEditor> open_line_editor() { return nullptr; }

}  // namespace zelvane::platform
