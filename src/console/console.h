#pragma once
// The console that the menu and the lessons talk through. The program's own console reaches the
// terminal and the desktop; a test's console plays a script and records what happened.

#include <optional>
#include <string>
#include <string_view>

#include "console/session_end.h"

namespace zelvane {

// One public call for each service. Any of them may throw SessionEnded: `ask` when input has
// ended or cannot be read, and every one of them once output can no longer be written; and
// std::bad_alloc where memory runs out.
class Console {
   public:
    virtual ~Console() = default;

    // Writes `prompt` unchanged, makes all output visible and returns the next line typed,
    // without its line end.
    std::string ask(std::string_view prompt);
    // Writes `text` and one line break.
    void say(std::string_view text);
    // Writes `line`, a line of Python, and one line break, never broken at its spaces: past the
    // width the terminal wraps it, so that a copy from the terminal gives the line whole.
    void say_code_line(std::string_view line);

    virtual void clear_screen() = 0;
    // Opens a file name or web address with the desktop's default application; never reports.
    // At a terminal with no desktop to show it, it is shown there instead, and waited for.
    virtual void open_document(std::string_view name) = 0;
    virtual void pause(int seconds) = 0;
    // Makes all output visible; for a console that writes at once there is nothing to do.
    virtual void flush() {}

   protected:
    // The primitives that `ask` and `say` are made of.
    virtual void write(std::string_view text) = 0;
    // Writes `text`, one line's worth, as write does but never broken at its spaces.
    virtual void write_unbroken(std::string_view text) { write(text); }
    // Writes `prompt` and returns the next line, or nothing at end of input. Output is made
    // visible before waiting. The reader is given the prompt so that it can draw it again.
    virtual std::optional<std::string> read_line(std::string_view prompt) = 0;
};

}  // namespace zelvane
