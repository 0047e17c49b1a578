#include "platform/posix/less_options.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zelvane::platform::less_options {
namespace {

// less's options with a number, and the characters that number may hold; a number may follow
// spaces after its letter.
const char* number_characters(char letter) {
    switch (letter) {
        case 'b':
        case 'h':
        case 'y':
        case 'z': return "0123456789";
        case 'j': return "0123456789.-";
        case 'x': return "0123456789,";
        case '#': return "0123456789.";
        default: return nullptr;
    }
}

// less's options with a string, which runs to a `$` or the end; `+` is a command to start with.
bool takes_string(char letter) { return letter != '\0' && std::strchr("DkoOpPtT+", letter) != nullptr; }

class Reader {
   public:
    explicit Reader(ScreenUse& use) : use_(use) {}

    // Reads `text` from its start, where an option needs no dash when `dashes_optional`.
    void read(std::string_view text, bool dashes_optional) {
        if (!dashes_optional && !(text.starts_with('-') || text.starts_with('+'))) return;
        for (std::size_t at = 0; at < text.size();) at = read_at(text, at);
    }

   private:
    std::size_t read_at(std::string_view text, std::size_t at) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '$') return at + 1;
        if (c == '-' && text.substr(at, 2) == "--") return read_long(text, at + 2);
        if (c == '-') {
            // -+X puts option X back to its default.
            reset_ = text.substr(at + 1, 1) == "+";
            return at + (reset_ ? 2 : 1);
        }
        take_letter(c, std::exchange(reset_, false));
        if (takes_string(c)) return after_string(text, at + 1);
        if (const char* digits = number_characters(c)) return after_number(text, at + 1, digits);
        return at + 1;
    }

    std::size_t read_long(std::string_view text, std::size_t at) {
        const std::size_t end = std::min(text.find_first_of(" \t=$", at), text.size());
        take_long(text.substr(at, end - at));
        if (end < text.size() && text[end] == '=') return after_string(text, end + 1);
        return end;
    }

    void take_letter(char letter, bool reset) {
        if (letter == 'X') use_.alternate_screen = reset;
    }

    void take_long(std::string_view name) {
        if (name == "no-init") use_.alternate_screen = false;
        if (name == "no-keypad") use_.keypad_mode = false;
        if (name == "mouse" || name == "MOUSE") use_.mouse_reporting = true;
        if (name == "use-backslash") use_backslash_ = true;
    }

    // A string ends at `$`, unless a backslash takes it literally after --use-backslash.
    std::size_t after_string(std::string_view text, std::size_t at) const {
        for (; at < text.size(); ++at) {
            if (use_backslash_ && text[at] == '\\' && at + 1 < text.size())
                ++at;
            else if (text[at] == '$')
                return at + 1;
        }
        return at;
    }

    static std::size_t after_number(std::string_view text, std::size_t at, const char* digits) {
        while (at < text.size() && text[at] == ' ') ++at;
        while (at < text.size() && std::strchr(digits, text[at]) != nullptr) ++at;
        return at;
    }

    ScreenUse& use_;
    bool reset_ = false;
    bool use_backslash_ = false;
};

}  // namespace

ScreenUse screen_use(std::string_view environment, const std::vector<std::string>& arguments) {
    ScreenUse use;
    Reader reader(use);
    reader.read(environment, true);
    for (const std::string& argument : arguments) reader.read(argument, false);
    return use;
}

}  // namespace zelvane::platform::less_options
