// Prints, for every code point, what the program makes of it: its literal notation, and how the
// menu reads it around a digit. A script compares this with the taught language itself.
#include <cstdio>
#include <string>

#include "menu/choice.h"
#include "text/literal.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace {

char verdict(const std::string& line) {
    const zelvane::Choice choice = zelvane::read_choice(line, 7);
    switch (choice.kind) {
        case zelvane::ChoiceKind::lesson: return static_cast<char>('0' + choice.lesson);
        case zelvane::ChoiceKind::out_of_range: return 'R';
        case zelvane::ChoiceKind::not_a_number: break;
    }
    return 'N';
}

// One line per character: its notation, then the menu's verdict on it alone, before a digit
// and after one ('1'..'7' a lesson, R out of range, N not a number).
void probe(const std::string& text) {
    const std::string line = zelvane::literal_notation(text) + " " + verdict(text) + verdict(text + "3") +
                             verdict("3" + text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int main() {
    std::printf("%s\n", std::string(zelvane::unicode::version).c_str());
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string text;
        zelvane::utf8::append(text, c);
        probe(text);
    }
    for (int byte = 0x80; byte <= 0xFF; ++byte) probe(std::string(1, static_cast<char>(byte)));
    return 0;
}
