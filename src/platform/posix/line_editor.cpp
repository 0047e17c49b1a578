// The line editor at a POSIX terminal: libedit, through its own interface, with the keys, the
// history and the drawing again after a stop or a resize. The terminal's modes and signals are its
// owner's (terminal_owner_posix.h).
#include "platform/line_editor.h"

#include <langinfo.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "layout/line_editing.h"
#include "platform/io.h"
#include "platform/posix/libedit.h"
#include "platform/posix/terminal_owner.h"
#include "platform/terminal.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane::platform {
namespace {

// More than a terminal holds of what was typed and not yet read.
constexpr std::size_t read_size = 16 * 1024;

constexpr char32_t end_of_input_key = 0x04;  // Ctrl-D

bool ctype_is_utf8(const char* name) {
    return std::setlocale(LC_CTYPE, name) && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// libedit reads and draws characters as LC_CTYPE says, so it must say UTF-8: the user's own where
// it does, else one of the names systems give it. The rest of the locale is left alone.
bool choose_utf8_ctype() {
    for (const char* name : {"", "C.UTF-8", "C.utf8", "UTF-8"}) {
        if (ctype_is_utf8(name)) return true;
    }
    std::setlocale(LC_CTYPE, "C");
    return false;
}

// Whether the bytes held so far may still become one character with the bytes that follow.
bool may_continue(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t size = utf8::detail::sequence_size(lead);
    if (bytes.size() >= size) return false;
    if (bytes.size() >= 2 && !utf8::detail::second_byte_fits(lead, static_cast<unsigned char>(bytes[1])))
        return false;
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (!utf8::detail::is_continuation(static_cast<unsigned char>(bytes[i]))) return false;
    }
    return true;
}

// What libedit draws, held until the program is about to wait for a key and then written out in
// one piece: libedit flushes its stream after every key, which for a pasted line would be a
// write for each character.
class BufferedDrawing {
   public:
    BufferedDrawing() : stream_(open(this), &std::fclose) {}
    BufferedDrawing(const BufferedDrawing&) = delete;
    BufferedDrawing& operator=(const BufferedDrawing&) = delete;

    // The stream for libedit to draw on; nullptr where none could be made.
    [[nodiscard]] std::FILE* stream() const noexcept { return stream_.get(); }

    // Writes out what has been drawn; throws as write_output does.
    void write_out() {
        if (stream_) std::fflush(stream_.get());
        if (drawn_.empty()) return;
        write_output(drawn_);
        drawn_.clear();
    }

   private:
    // Takes what the stream writes; a short count tells the stream that memory ran out.
    static std::size_t hold(void* self, const char* bytes, std::size_t size) noexcept {
        try {
            static_cast<BufferedDrawing*>(self)->drawn_.append(bytes, size);
            return size;
        } catch (...) {
            return 0;
        }
    }

#ifdef ZELVANE_HAVE_FOPENCOOKIE
    static ssize_t buffer_written(void* self, const char* bytes, std::size_t size) noexcept {
        return static_cast<ssize_t>(hold(self, bytes, size));
    }
    static std::FILE* open(BufferedDrawing* self) {
        return fopencookie(self, "w", {nullptr, &BufferedDrawing::buffer_written, nullptr, nullptr});
    }
#else
    static int buffer_written(void* self, const char* bytes, int size) noexcept {
        return static_cast<int>(hold(self, bytes, static_cast<std::size_t>(size)));
    }
    static std::FILE* open(BufferedDrawing* self) {
        return funopen(self, nullptr, &BufferedDrawing::buffer_written, nullptr, nullptr);
    }
#endif

    std::string drawn_;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> stream_;
};

// The columns libedit draws `c` in: a control character as ^X, one the C library does not call
// printable by its code (\U+DCE9, seven columns; eight beyond U+FFFF), and the rest as the
// column table says.
int libedit_columns(wchar_t c) {
    if (c < 0x100 && std::iswcntrl(static_cast<wint_t>(c))) return 2;
    if (!std::iswprint(static_cast<wint_t>(c))) return c > 0xffff ? 8 : 7;
    return unicode::columns(static_cast<char32_t>(c));
}

class LibeditLineEditor final : public LineEditor {
   public:
    explicit LibeditLineEditor(const libedit::Functions& lib)
        : lib_(lib),
          output_(lib.el_init_fd && drawing_.stream() ? drawing_.stream() : stdout),
          editor_(start(lib, drawing_.stream()), lib.el_end),
          history_(lib.history_winit(), lib.history_wend) {
        if (!ready()) return;
        HistEventW event;
        lib.history_w(history_.get(), &event, H_SETSIZE, static_cast<int>(history_size));
        lib.history_w(history_.get(), &event, H_SETUNIQUE, 1);
        EditLine* el = editor_.get();
        lib.el_wset(el, EL_CLIENTDATA, this);
        lib.el_wset(el, EL_EDITOR, L"emacs");
        // Signals are the terminal owner's: libedit's own handling passes them on to the whole
        // process group, and serves each only once per line.
        lib.el_wset(el, EL_SIGNAL, 0);
        lib.el_wset(el, EL_HIST, lib.history_w, history_.get());
        lib.el_wset(el, EL_PROMPT, &LibeditLineEditor::prompt_of);
        lib.el_wset(el, EL_GETCFN, &LibeditLineEditor::read_character);
        bind_keys();
    }

    // Whether libedit could be set up for this terminal.
    [[nodiscard]] bool ready() const noexcept { return editor_ && history_; }

    std::optional<std::string> read_line(std::string_view prompt) override {
        prompt_.clear();
        utf8::for_each(prompt, [&](utf8::Decoded d) { prompt_.push_back(static_cast<wchar_t>(d.code)); });
        int count = 0;
        const wchar_t* typed = nullptr;
        {
            const terminal_owner::ModeScope editing(terminal_owner::TerminalMode::editing);
            // What came while no line was edited is over: this prompt is drawn once, at the width
            // the terminal has now.
            terminal_owner::consume_interruption();
            typed = lib_.el_wgets(editor_.get(), &count);
        }
        if (read_fault_) std::rethrow_exception(std::exchange(read_fault_, nullptr));
        drawing_.write_out();
        if (!typed || count <= 0) return std::nullopt;
        std::wstring_view line(typed, static_cast<std::size_t>(count));
        if (line.ends_with(L'\n')) line.remove_suffix(1);
        remember(line);
        std::string bytes;
        for (const wchar_t c : line) utf8::append(bytes, static_cast<char32_t>(c));
        return bytes;
    }

    void drop_typed_ahead() override {
        held_.clear();
        held_from_ = 0;
    }

   private:
    // libedit drawing on `drawing`, where it can be given a stream and descriptors of its own.
    static EditLine* start(const libedit::Functions& lib, std::FILE* drawing) {
        if (lib.el_init_fd && drawing) return lib.el_init_fd("zelvane", stdin, drawing, stderr, 0, 1, 2);
        return lib.el_init("zelvane", stdin, stdout, stderr);
    }

    // Only libedit's callbacks need this; the functions are the ones that made `el`.
    static LibeditLineEditor& editor_of(EditLine* el) noexcept {
        void* self = nullptr;
        libedit::functions()->el_wget(el, EL_CLIENTDATA, &self);
        return *static_cast<LibeditLineEditor*>(self);
    }

    static wchar_t* prompt_of(EditLine* el) noexcept { return editor_of(el).prompt_.data(); }

    // Bytes come through the program's own input service, so that every fault of input is met
    // as everywhere else, as many as are waiting in one read; a byte that starts no character
    // travels as its stray-byte code.
    static int read_character(EditLine* el, wchar_t* out) noexcept {
        LibeditLineEditor& self = editor_of(el);
        try {
            while (self.held().empty() || may_continue(self.held())) {
                self.drawing_.write_out();
                if (!terminal_owner::wait_for_key()) {
                    self.draw_again(el);
                    continue;
                }
                if (!self.read_more()) {
                    if (self.held().empty()) return 0;
                    break;
                }
            }
            const utf8::Decoded d = utf8::decode(self.held(), 0);
            self.held_from_ += d.size;
            // Ctrl-D on an empty line ends the input here: libedit's own end would draw ^D.
            if (d.code == end_of_input_key && self.line_is_empty()) return 0;
            *out = static_cast<wchar_t>(d.code);
            return 1;
        } catch (...) {
            // libedit is C and must not be unwound through: the fault is thrown again once it
            // has returned and put the terminal back.
            self.read_fault_ = std::current_exception();
            return -1;
        }
    }

    [[nodiscard]] bool line_is_empty() const noexcept {
        const LineInfoW* line = lib_.el_wline(editor_.get());
        return line->buffer == line->lastchar;
    }

    [[nodiscard]] std::string_view held() const noexcept {
        return std::string_view(held_).substr(held_from_);
    }

    // Reads what is waiting behind what is held; false at end of input.
    bool read_more() {
        char waiting[read_size];
        const std::size_t got = read_input(waiting, sizeof waiting);
        held_.erase(0, std::exchange(held_from_, 0));
        held_.append(waiting, got);
        return got > 0;
    }

    // After a resize or a stop, once the program is in the foreground again: the prompt and the
    // half-typed line drawn anew in their place, and after a stop libedit's terminal set up again
    // (with 1 alone it would believe it still is and do nothing). libedit draws the whole line
    // from wherever the cursor is: it is taken to the line's first row, as counted at the width
    // the line was drawn at, and what is below cleared; after a stop of its own the program is on
    // the fresh row below what the shell wrote.
    void draw_again(EditLine* el) {
        terminal_owner::wait_until_in_foreground();
        // Taken after the wait, so that what came with `fg` too is drawn for once.
        const terminal_owner::Interruption interruption = terminal_owner::consume_interruption();
        if (interruption.continued) {
            lib_.el_wset(el, EL_PREP_TERM, 0);
            lib_.el_wset(el, EL_PREP_TERM, 1);
        }
        const std::size_t rows_up = interruption.stopped ? 0 : cursor_row(el, libedit_width(el));
        std::string moves = rows_up > 0 ? "\x1b[" + std::to_string(rows_up) + "A" : "";
        moves += "\r\x1b[J";
        std::fputs(moves.c_str(), output_);
        lib_.el_resize(el);
        lib_.el_wset(el, EL_REFRESH);
    }

    // The width libedit draws the line at: the terminal's at the line's start or the last resize.
    [[nodiscard]] std::size_t libedit_width(EditLine* el) const noexcept {
        int columns = 0;
        if (lib_.el_wget(el, EL_GETTC, "co", &columns, nullptr) != 0 || columns <= 0) return 0;
        return static_cast<std::size_t>(columns);
    }

    // The row of the cursor from the prompt's first one, as libedit wraps the line `width`
    // columns wide: a character that does not fit goes to the next row, and a full row moves the
    // cursor to the start of the next.
    [[nodiscard]] std::size_t cursor_row(EditLine* el, std::size_t width) const noexcept {
        if (width == 0) return 0;
        const LineInfoW* line = lib_.el_wline(el);
        std::wstring shown = prompt_;
        shown.append(line->buffer, static_cast<std::size_t>(line->cursor - line->buffer));
        std::size_t row = 0;
        std::size_t column = 0;
        for (const wchar_t c : shown) {
            const auto columns = static_cast<std::size_t>(std::max(libedit_columns(c), 0));
            if (column + columns > width) {
                ++row;
                column = 0;
            }
            column += columns;
            if (column >= width) {
                ++row;
                column = 0;
            }
        }
        return row;
    }

    // Up to the next multiple of four columns from the start of the line, as Python's own prompt
    // indents.
    static unsigned char indent(EditLine* el, int) noexcept {
        LibeditLineEditor& self = editor_of(el);
        const LineInfoW* line = self.lib_.el_wline(el);
        const std::wstring_view typed(line->buffer, static_cast<std::size_t>(line->cursor - line->buffer));
        wchar_t spaces[unicode::tab_stop + 1] = {};
        std::fill_n(spaces, unicode::spaces_for_tab_after(typed, libedit_columns), L' ');
        self.lib_.el_winsertstr(el, spaces);
        return CC_REFRESH;
    }

    // The keys as users know them, whatever the terminal's description says. Ctrl-Space only
    // sets the mark, as at Python's prompt, where libedit made the next key literal.
    void bind_keys() {
        EditLine* el = editor_.get();
        lib_.el_wset(el, EL_ADDFN, L"zelvane-indent", L"Indent to the next multiple of four columns",
                     &indent);
        // clang-format off
        const wchar_t* const bindings[][2] = {
            {L"^I", L"zelvane-indent"},
            {L"\\e[D", L"ed-prev-char"},         {L"\\eOD", L"ed-prev-char"},
            {L"\\e[C", L"ed-next-char"},         {L"\\eOC", L"ed-next-char"},
            {L"\\e[A", L"ed-prev-history"},      {L"\\eOA", L"ed-prev-history"},
            {L"\\e[B", L"ed-next-history"},      {L"\\eOB", L"ed-next-history"},
            {L"\\e[1~", L"ed-move-to-beg"},      {L"\\e[H", L"ed-move-to-beg"},  {L"\\eOH", L"ed-move-to-beg"},
            {L"\\e[4~", L"ed-move-to-end"},      {L"\\e[F", L"ed-move-to-end"},  {L"\\eOF", L"ed-move-to-end"},
            {L"\\e[3~", L"ed-delete-next-char"},
            {L"^?", L"ed-delete-prev-char"},     {L"^H", L"ed-delete-prev-char"},
            {L"^A", L"ed-move-to-beg"},          {L"^E", L"ed-move-to-end"},
            {L"^K", L"ed-kill-line"},            {L"^U", L"vi-kill-line-prev"},
            {L"^W", L"ed-delete-prev-word"},     {L"^@", L"em-set-mark"},
        };
        // clang-format on
        for (const auto& [keys, function] : bindings) lib_.el_wset(el, EL_BIND, keys, function, nullptr);
    }

    // Up recalls what was typed in this session, at any prompt; an empty line and a repeat of the
    // line before are not worth a key press.
    void remember(std::wstring_view line) {
        if (line.empty()) return;
        HistEventW event;
        lib_.history_w(history_.get(), &event, H_ENTER, std::wstring(line).c_str());
    }

    const libedit::Functions& lib_;
    BufferedDrawing drawing_;  // made before the editor, which draws on it to its end
    std::FILE* output_;        // what the editor draws on
    std::unique_ptr<EditLine, decltype(libedit::Functions::el_end)> editor_;
    std::unique_ptr<HistoryW, decltype(libedit::Functions::history_wend)> history_;
    std::wstring prompt_;
    std::string held_;  // bytes read and not yet handed to libedit, from held_from_ on
    std::size_t held_from_ = 0;
    std::exception_ptr read_fault_;
};

}  // namespace

std::unique_ptr<LineEditor> open_line_editor() {
    const libedit::Functions* lib = libedit::functions();
    if (terminal_kind() != TerminalKind::capable || !lib || !choose_utf8_ctype()) return nullptr;
    // The settings found are taken before libedit has changed any.
    terminal_owner::start_owning();
    auto editor = std::make_unique<LibeditLineEditor>(*lib);
    if (!editor->ready()) return nullptr;
    return editor;
}

}  // namespace zelvane::platform
