#include "platform/posix/less_prompt.h"

#include <string_view>

#include "text/utf8.h"

namespace zelvane {
namespace {

// From the most that is said to the least: the keys while reading, and on the last page.
struct Wording {
    bool says_lines;
    bool says_name;
    std::string_view keys;
    std::string_view keys_at_end;
};

constexpr Wording wordings[] = {
    {true, true, "(Space: more, b: back, q: back to the lesson)", "(b: back, q: back to the lesson)"},
    {true, true, "(Space: more, b: back, q: lesson)", "(b: back, q: lesson)"},
    {false, true, "q: lesson", "q: lesson"},
    {false, false, "q: lesson", "q: lesson"},
};

// Text that less shows as it is: its prompt's own characters set off by a backslash.
std::string literally(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (std::string_view("?:.%\\").find(c) != std::string_view::npos) escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

// The columns of the widest prompt `wording` can show: the last lines, and on the last page.
std::size_t widest(const Wording& wording, std::string_view name, std::size_t lines) {
    const std::size_t last = std::to_string(lines).size();
    const std::size_t position = (wording.says_lines ? 6 : 0) + 2 * last + 1;
    const std::size_t keys =
        std::max(wording.keys.size(), std::string_view(" (END) ").size() + wording.keys_at_end.size());
    return (wording.says_name ? utf8::columns(name) + 1 : 0) + position + 1 + keys;
}

const Wording& wording_for(std::string_view name, std::size_t lines, std::size_t width) {
    if (width == 0) return wordings[0];
    for (const Wording& wording : wordings) {
        // The last column is left free for less's cursor.
        if (widest(wording, name, lines) < width) return wording;
    }
    return std::end(wordings)[-1];
}

// The name, the line numbers where less counts them (else the percentage where it knows the
// length), "(END)" on the last page, and the keys.
std::string prompt(std::string_view name, const Wording& wording) {
    std::string text = wording.says_name ? literally(name) + " " : std::string();
    text += wording.says_lines ? "?ltlines %lt-%lb:?pB%pB\\%:.." : "?lt%lt-%lb:?pB%pB\\%:..";
    text += "?e (END) " + literally(wording.keys_at_end) + ": " + literally(wording.keys) + ".";
    return text;
}

}  // namespace

std::vector<std::string> less_prompt_options(std::string_view name, std::size_t lines, std::size_t width) {
    const std::string shown = prompt(name, wording_for(name, lines, width));
    return {"-Ps" + shown, "-Pm" + shown, "-PM" + shown};
}

}  // namespace zelvane
