#pragma once
// Editing one line at a terminal from the bytes its keys send, apart from any real terminal:
// bytes go in, and out come the line and what to write to the terminal to show it. The keys are
// a shell's in emacs mode: Left/Right (Ctrl-B/F), Home/End (Ctrl-A/E), Backspace/Delete,
// Ctrl-K/U/W, Up/Down (Ctrl-P/N) through the lines of this session, Tab as spaces to the next
// tab stop, Enter, and Ctrl-D, which ends the input on an empty line. Ctrl-C does nothing.
// Columns are counted with the one column table, as the terminal draws them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane {

// How many lines typed in this session the Up key brings back, in every line editor.
inline constexpr std::size_t history_size = 500;

class LineEditing {
   public:
    enum class State { editing, entered, ended };
    // What a key does; told with the keys.
    enum class Action;

    // Starts a line after `prompt`, a single line drawn from the start of a row, at a terminal
    // `width` columns wide (0 when unknown). Appends to `draw` what shows the prompt.
    void start(std::string_view prompt, std::size_t width, std::string& draw);

    // Takes the bytes the terminal sent, up to the end of the line, and appends to `draw` what
    // shows the result. Returns how many it took: the rest came after Enter, for the next line.
    // A key cut off at the end of the bytes is held until the rest of it comes.
    std::size_t take(std::string_view bytes, std::size_t width, std::string& draw);

    // The terminal sends no more: what is typed is entered, or ends the input on an empty line.
    void input_ended(std::size_t width, std::string& draw);

    [[nodiscard]] State state() const noexcept { return state_; }
    // The line entered, as the bytes typed.
    [[nodiscard]] std::string line() const;

   private:
    struct Position {
        std::size_t row = 0;
        std::size_t column = 0;
    };

    // Reads the key at `bytes[at]`, acts on it and returns its size; 0 when it is cut off.
    std::size_t take_key(std::string_view bytes, std::size_t at);
    void take_escape(std::string_view sequence);
    void take_control(char key);
    void act(Action action);
    void insert(std::size_t count, char32_t c);
    void erase(std::size_t from, std::size_t to);
    void recall(std::size_t entry);
    void finish(State state);

    void draw_changes(std::size_t width, std::string& draw);
    void draw_line(std::size_t width, std::string& draw);
    void place_cursor_after(Position end, std::size_t width, std::string& draw);
    [[nodiscard]] Position after(Position at, std::u32string_view text, std::size_t width) const;

    std::u32string prompt_;
    std::u32string line_;     // a stray byte as its stray-byte code
    std::size_t cursor_ = 0;  // before line_[cursor_]
    std::string cut_off_;     // the start of a key whose rest has not come yet
    State state_ = State::ended;
    bool changed_ = false;  // the line or the cursor changed since it was drawn, beyond text typed at its end
    std::size_t drawn_ = 0;      // characters of the line on the screen
    Position cursor_at_;         // the terminal's cursor, from the prompt's first row
    std::size_t width_ = 0;      // the terminal's width when the line was last drawn
    bool on_fresh_row_ = false;  // at the start of the row after a line that fills its last one

    std::vector<std::u32string> history_;
    std::size_t recalled_ = 0;  // history_'s entry shown; history_.size() for the new line
    std::u32string new_line_;   // the new line as it was typed, while older ones are shown
};

}  // namespace zelvane
