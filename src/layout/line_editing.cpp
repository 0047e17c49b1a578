#include "layout/line_editing.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

// As many lines as a session could want back, as at a POSIX terminal.
// Longer than any key sends: what runs on is no key, and is not held for ever.
constexpr std::size_t longest_key = 16;

}  // namespace

enum class LineEditing::Action {
    none,
    left,
    right,
    home,
    end,
    up,
    down,
    backspace,
    delete_next,
    end_or_delete_next,
    tab,
    enter,
    kill_to_end,
    kill_to_start,
    delete_word_before,
};

namespace {

using Action = LineEditing::Action;

constexpr std::array<Action, 32> control_keys = [] {
    std::array<Action, 32> keys{};
    keys[0x01] = Action::home;                // Ctrl-A
    keys[0x02] = Action::left;                // Ctrl-B
    keys[0x04] = Action::end_or_delete_next;  // Ctrl-D
    keys[0x05] = Action::end;                 // Ctrl-E
    keys[0x06] = Action::right;               // Ctrl-F
    keys[0x08] = Action::backspace;           // Ctrl-H
    keys[0x09] = Action::tab;
    keys[0x0a] = Action::enter;
    keys[0x0b] = Action::kill_to_end;  // Ctrl-K
    keys[0x0d] = Action::enter;
    keys[0x0e] = Action::down;                // Ctrl-N
    keys[0x10] = Action::up;                  // Ctrl-P
    keys[0x15] = Action::kill_to_start;       // Ctrl-U
    keys[0x17] = Action::delete_word_before;  // Ctrl-W
    return keys;
}();

// The key that an escape sequence (CSI or SS3, as xterm and VT terminals send) stands for.
Action escape_key(std::string_view sequence) {
    switch (sequence.back()) {
        case 'D': return Action::left;
        case 'C': return Action::right;
        case 'A': return Action::up;
        case 'B': return Action::down;
        case 'H': return Action::home;
        case 'F': return Action::end;
        case '~': break;
        default: return Action::none;
    }
    const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    int key = 0;
    std::from_chars(parameters.data(), parameters.data() + parameters.size(), key);
    switch (key) {
        case 1:
        case 7: return Action::home;
        case 4:
        case 8: return Action::end;
        case 3: return Action::delete_next;
        default: return Action::none;
    }
}

// What the terminal is given to draw `c`: a control character or a byte that starts no
// character would act on it or vanish, so it is shown as the replacement character.
bool drawn_as_replacement(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || utf8::is_stray_byte(c);
}
constexpr char32_t replacement = 0xFFFD;

int drawn_columns(char32_t c) { return unicode::columns(drawn_as_replacement(c) ? replacement : c); }

void append_drawn(std::u32string_view text, std::string& draw) {
    for (const char32_t c : text) utf8::append(draw, drawn_as_replacement(c) ? replacement : c);
}

void append_move(std::string& draw, std::size_t count, char direction) {
    if (count == 0) return;
    draw.append("\x1b[").append(std::to_string(count)).push_back(direction);
}

bool is_space(char32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

void LineEditing::start(std::string_view prompt, std::size_t width, std::string& draw) {
    prompt_.clear();
    utf8::for_each(prompt, [&](utf8::Decoded d) { prompt_.push_back(d.code); });
    line_.clear();
    cursor_ = 0;
    cursor_at_ = {};
    width_ = width;
    state_ = State::editing;
    recalled_ = history_.size();
    new_line_.clear();
    draw_line(width, draw);
}

std::size_t LineEditing::take(std::string_view bytes, std::size_t width, std::string& draw) {
    const std::size_t held = cut_off_.size();
    std::string joined;
    std::string_view input = bytes;
    if (held > 0) {
        joined = std::move(cut_off_).append(bytes);
        cut_off_.clear();
        input = joined;
    }
    std::size_t at = 0;
    while (at < input.size() && state_ == State::editing) {
        const std::size_t size = take_key(input, at);
        if (size == 0) {
            cut_off_ = input.substr(at);
            at = input.size();
            break;
        }
        at += size;
    }
    draw_changes(width, draw);
    if (state_ == State::entered && !on_fresh_row_) draw.append("\r\n");
    // The key that ends a line is never one held from before.
    return std::max(at, held) - held;
}

void LineEditing::input_ended(std::size_t width, std::string& draw) {
    // Of a key still cut off, what began a character is kept as the bytes typed.
    for (const char byte : cut_off_) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            insert(1, utf8::stray_byte_base + static_cast<unsigned char>(byte));
    }
    cut_off_.clear();
    finish(line_.empty() ? State::ended : State::entered);
    draw_changes(width, draw);
    if (state_ == State::entered && !on_fresh_row_) draw.append("\r\n");
}

std::string LineEditing::line() const {
    std::string bytes;
    for (const char32_t c : line_) utf8::append(bytes, c);
    return bytes;
}

std::size_t LineEditing::take_key(std::string_view bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b) {
        if (at + 1 == bytes.size()) return 0;
        const char kind = bytes[at + 1];
        // Escape on its own, or before another key, does nothing.
        if (kind != '[' && kind != 'O') return 1;
        std::size_t end = at + 2;
        // SS3 has no parameters: its third byte is the final one.
        while (kind == '[' && end < bytes.size() && end - at < longest_key && bytes[end] >= 0x20 &&
               bytes[end] <= 0x3f)
            ++end;
        if (end == bytes.size()) return 0;
        // Not a sequence after all: only the Escape is dropped, and what follows is read as keys.
        if (bytes[end] < 0x40 || bytes[end] > 0x7e) return 1;
        take_escape(bytes.substr(at, end + 1 - at));
        return end + 1 - at;
    }
    if (byte < 0x20 || byte == 0x7f) {
        take_control(static_cast<char>(byte));
        return 1;
    }
    if (byte >= 0x80) {
        const std::string_view rest = bytes.substr(at);
        if (rest.size() < utf8::detail::sequence_size(byte) && utf8::complete_prefix(rest) == 0) return 0;
    }
    const utf8::Decoded d = utf8::decode(bytes, at);
    insert(1, d.code);
    return d.size;
}

void LineEditing::take_escape(std::string_view sequence) { act(escape_key(sequence)); }

void LineEditing::take_control(char key) {
    act(key == 0x7f ? Action::backspace : control_keys[static_cast<unsigned char>(key)]);
}

void LineEditing::act(Action action) {
    const std::size_t size = line_.size();
    switch (action) {
        case Action::none: return;
        case Action::left: cursor_ = cursor_ > 0 ? cursor_ - 1 : 0; break;
        case Action::right: cursor_ = std::min(cursor_ + 1, size); break;
        case Action::home: cursor_ = 0; break;
        case Action::end: cursor_ = size; break;
        case Action::up: return recall(recalled_ > 0 ? recalled_ - 1 : 0);
        case Action::down: return recall(std::min(recalled_ + 1, history_.size()));
        case Action::backspace: return erase(cursor_ > 0 ? cursor_ - 1 : 0, cursor_);
        case Action::delete_next: return erase(cursor_, std::min(cursor_ + 1, size));
        case Action::end_or_delete_next:
            if (size == 0) return finish(State::ended);
            return erase(cursor_, cursor_ + 1);
        case Action::tab: {
            const std::u32string_view typed(line_.data(), cursor_);
            return insert(static_cast<std::size_t>(unicode::spaces_for_tab_after(typed, drawn_columns)),
                          U' ');
        }
        case Action::enter: return finish(State::entered);
        case Action::kill_to_end: return erase(cursor_, size);
        case Action::kill_to_start: return erase(0, cursor_);
        case Action::delete_word_before: {
            std::size_t from = cursor_;
            while (from > 0 && is_space(line_[from - 1])) --from;
            while (from > 0 && !is_space(line_[from - 1])) --from;
            return erase(from, cursor_);
        }
    }
    changed_ = true;
}

// Text typed at the end of the line, as most is, is drawn on its own; anything else draws the
// line again.
void LineEditing::insert(std::size_t count, char32_t c) {
    if (cursor_ != line_.size()) changed_ = true;
    line_.insert(cursor_, count, c);
    cursor_ += count;
}

void LineEditing::erase(std::size_t from, std::size_t to) {
    if (from >= to) return;
    line_.erase(from, to - from);
    cursor_ = from;
    changed_ = true;
}

// Shows history_[entry], or the new line at the entry past the last; edits to a line shown
// from the history are the new line's, not the history's.
void LineEditing::recall(std::size_t entry) {
    if (entry == recalled_) return;
    if (recalled_ == history_.size()) new_line_ = line_;
    recalled_ = entry;
    line_ = entry == history_.size() ? new_line_ : history_[entry];
    cursor_ = line_.size();
    changed_ = true;
}

void LineEditing::finish(State state) {
    state_ = state;
    if (cursor_ != line_.size()) changed_ = true;
    cursor_ = line_.size();
    if (state != State::entered || line_.empty() || (!history_.empty() && history_.back() == line_)) return;
    history_.push_back(line_);
    if (history_.size() > history_size) history_.erase(history_.begin());
}

// Where the terminal leaves its cursor after drawing `text` from `at`: a character that does not
// fit on the row goes to the next one, and after the last column the cursor waits there for the
// next character.
LineEditing::Position LineEditing::after(Position at, std::u32string_view text, std::size_t width) const {
    for (const char32_t c : text) {
        const auto columns = static_cast<std::size_t>(drawn_columns(c));
        if (width > 0 && columns > 0 && at.column + columns > width && at.column > 0) {
            ++at.row;
            at.column = 0;
        }
        at.column += columns;
    }
    return at;
}

void LineEditing::draw_changes(std::size_t width, std::string& draw) {
    // A terminal made wider or narrower keeps the rows of the line with the cursor as they were,
    // as xterm.js does, which leaves them to the program: the line is drawn again from its row.
    if (width != width_) {
        width_ = width;
        changed_ = true;
    }
    if (changed_) return draw_line(width, draw);
    if (drawn_ == line_.size()) return;
    const std::u32string_view added = std::u32string_view(line_).substr(drawn_);
    append_drawn(added, draw);
    drawn_ = line_.size();
    place_cursor_after(after(cursor_at_, added, width), width, draw);
}

// Draws the prompt and the line again from the prompt's first row, and puts the cursor in its
// place.
void LineEditing::draw_line(std::size_t width, std::string& draw) {
    changed_ = false;
    append_move(draw, cursor_at_.row, 'A');
    draw.append("\r\x1b[J");
    append_drawn(prompt_, draw);
    append_drawn(line_, draw);
    drawn_ = line_.size();
    const Position start = after({}, prompt_, width);
    const Position end = after(start, line_, width);
    if (cursor_ == line_.size()) return place_cursor_after(end, width, draw);
    Position cursor = after(start, std::u32string_view(line_).substr(0, cursor_), width);
    // Before a wide character that went to the next row, the cursor stands there with it.
    const auto next_columns = static_cast<std::size_t>(drawn_columns(line_[cursor_]));
    if (width > 0 && cursor.column > 0 && cursor.column + next_columns > width) cursor = {cursor.row + 1, 0};
    append_move(draw, end.row - cursor.row, 'A');
    draw.push_back('\r');
    append_move(draw, cursor.column, 'C');
    cursor_at_ = cursor;
    on_fresh_row_ = false;
}

// With the terminal's cursor at `end` of the line, puts it where the next character goes: after
// a line that fills its last row, at the start of a fresh row. A space takes it there by the
// terminal's own wrapping, so that the terminal keeps the rows as one line at another width.
void LineEditing::place_cursor_after(Position end, std::size_t width, std::string& draw) {
    on_fresh_row_ = width > 0 && end.column >= width;
    if (on_fresh_row_) {
        draw.append(" \r");
        end = {end.row + 1, 0};
    }
    cursor_at_ = end;
}

}  // namespace zelvane
