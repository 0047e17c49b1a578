#pragma once
// The console that the menu and the lessons talk through. The program's own console reaches the
// terminal and the desktop; a test's console plays a script and records what happened.

#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// Thrown when the console can go no further (input ended, or output is gone); the session ends.
struct SessionEnded {};

class Console {
   public:
    virtual ~Console() = default;

    // Writes `prompt` unchanged and returns the next line typed, without its line end.
    // Throws SessionEnded when input has ended.
    std::string ask(std::string_view prompt);
    // Writes `text` and one line break.
    void say(std::string_view text);

    virtual void clear_screen() = 0;
    // Opens a file name or web address with the desktop's default application; never reports.
    virtual void open_document(std::string_view name) = 0;
    virtual void pause(int seconds) = 0;

    virtual void write(std::string_view text) = 0;
    // The next line, or nothing at end of input. Output is made visible before waiting.
    virtual std::optional<std::string> read_line() = 0;
};

}  // namespace zelvane
