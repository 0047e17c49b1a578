// The line editor at a POSIX terminal: libedit, through its own interface, with the keys, the
// history and the drawing again after a stop or a resize. The terminal's modes and signals are its
// owner's (terminal_owner_posix.h).
#include <langinfo.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/libedit_posix.h"
#include "console/platform.h"
#include "console/terminal_owner_posix.h"
#include "console/unicode_table.h"
#include "console/utf8.h"

namespace zelvane::platform {
namespace {

constexpr int history_size = 500;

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

class LibeditLineEditor final : public LineEditor {
   public:
    explicit LibeditLineEditor(const libedit::Functions& lib)
        : lib_(lib),
          editor_(lib.el_init("zelvane", stdin, stdout, stderr), lib.el_end),
          history_(lib.history_winit(), lib.history_wend) {
        if (!ready()) return;
        HistEventW event;
        lib.history_w(history_.get(), &event, H_SETSIZE, history_size);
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
            const terminal_owner::Mode editing(terminal_owner::Use::editing);
            typed = lib_.el_wgets(editor_.get(), &count);
        }
        if (read_fault_) std::rethrow_exception(std::exchange(read_fault_, nullptr));
        if (!typed || count <= 0) return std::nullopt;
        std::wstring_view line(typed, static_cast<std::size_t>(count));
        if (line.ends_with(L'\n')) line.remove_suffix(1);
        remember(line);
        std::string bytes;
        for (const wchar_t c : line) utf8::append(bytes, static_cast<char32_t>(c));
        return bytes;
    }

   private:
    // Only libedit's callbacks need this; the functions are the ones that made `el`.
    static LibeditLineEditor& editor_of(EditLine* el) noexcept {
        void* self = nullptr;
        libedit::functions()->el_wget(el, EL_CLIENTDATA, &self);
        return *static_cast<LibeditLineEditor*>(self);
    }

    static wchar_t* prompt_of(EditLine* el) noexcept { return editor_of(el).prompt_.data(); }

    // Bytes come through the program's own input service, so that every fault of input is met
    // as everywhere else; a byte that starts no character travels as its stray-byte code.
    static int read_character(EditLine* el, wchar_t* out) noexcept {
        LibeditLineEditor& self = editor_of(el);
        try {
            std::string& held = self.held_;
            while (held.empty() || may_continue(held)) {
                if (!terminal_owner::wait_for_key()) {
                    self.draw_again();
                    continue;
                }
                char byte = 0;
                if (read_input(&byte, 1) == 0) {
                    if (held.empty()) return 0;
                    break;
                }
                held.push_back(byte);
            }
            const utf8::Decoded d = utf8::decode(held, 0);
            held.erase(0, d.size);
            *out = static_cast<wchar_t>(d.code);
            return 1;
        } catch (...) {
            // libedit is C and must not be unwound through: the fault is thrown again once it
            // has returned and put the terminal back.
            self.read_fault_ = std::current_exception();
            return -1;
        }
    }

    // After a resize or a stop, once the program is in the foreground again: the prompt and the
    // half-typed line drawn anew, and after a stop libedit's terminal set up again (with 1 alone it
    // would believe it still is and do nothing).
    void draw_again() {
        const terminal_owner::Wakening wakening = terminal_owner::take_wakening();
        terminal_owner::wait_until_in_foreground();
        EditLine* el = editor_.get();
        if (wakening.resized) lib_.el_resize(el);
        if (wakening.continued) {
            lib_.el_wset(el, EL_PREP_TERM, 0);
            lib_.el_wset(el, EL_PREP_TERM, 1);
        }
        lib_.el_wset(el, EL_REFRESH);
    }

    // Up to the next multiple of four columns from the start of the line, as Python's own prompt
    // indents.
    static unsigned char indent(EditLine* el, int) noexcept {
        LibeditLineEditor& self = editor_of(el);
        const LineInfoW* line = self.lib_.el_wline(el);
        int column = 0;
        for (const wchar_t* c = line->buffer; c < line->cursor; ++c) {
            column += unicode::columns(static_cast<char32_t>(*c));
        }
        wchar_t spaces[unicode::tab_stop + 1] = {};
        std::fill_n(spaces, unicode::spaces_to_tab_stop(column), L' ');
        self.lib_.el_winsertstr(el, spaces);
        return CC_REFRESH;
    }

    // The keys as users know them, whatever the terminal's description says.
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
            {L"^W", L"ed-delete-prev-word"},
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
    std::unique_ptr<EditLine, decltype(libedit::Functions::el_end)> editor_;
    std::unique_ptr<HistoryW, decltype(libedit::Functions::history_wend)> history_;
    std::wstring prompt_;
    std::string held_;  // bytes read beyond the character returned
    std::exception_ptr read_fault_;
};

}  // namespace

std::unique_ptr<LineEditor> open_line_editor() {
    const libedit::Functions* lib = libedit::functions();
    if (terminal() != Terminal::capable || !lib || !choose_utf8_ctype()) return nullptr;
    // The settings found are taken before libedit has changed any.
    terminal_owner::take_charge();
    auto editor = std::make_unique<LibeditLineEditor>(*lib);
    if (!editor->ready()) return nullptr;
    return editor;
}

}  // namespace zelvane::platform
