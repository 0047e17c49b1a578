#pragma once
// Lines typed at a capable terminal, edited before Enter and recalled with the arrow keys.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelvane::platform {

// Reads lines at a capable terminal with editing keys and the session's history.
class LineEditor {
   public:
    virtual ~LineEditor() = default;
    // Shows `prompt`, a single line, and returns the line typed without its line end, or nothing
    // at end of input. A fault of standard input is passed on as the input services throw it.
    virtual std::optional<std::string> read_line(std::string_view prompt) = 0;
    // Forgets what it has read of the input and not handed over yet, as the typed-ahead input is
    // dropped at a pause.
    virtual void drop_typed_ahead() {}
};

// The line editor, or nothing where the console edits lines itself or no editor can serve.
std::unique_ptr<LineEditor> open_line_editor();

}  // namespace zelvane::platform
