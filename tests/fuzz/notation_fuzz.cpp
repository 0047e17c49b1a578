// Fuzzes the literal notation and the menu's reading of a number.
// - The notation of any line, read back by the small decoder below, gives the line again.
// - The menu's reading agrees with a plain reference written differently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "menu/choice.h"
#include "text/literal.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Reads one quoted text of the notation from `at`; returns the bytes it stands for.
std::string decode_text(std::string_view notation, std::size_t& at) {
    const char quote = notation[at++];
    check(quote == '\'' || quote == '"');
    std::string text;
    while (true) {
        check(at < notation.size());
        const char c = notation[at];
        if (c == quote) {
            ++at;
            return text;
        }
        if (c != '\\') {
            // A character written as itself: copy its bytes.
            const std::size_t size = zelvane::utf8::decode(notation, at).size;
            text.append(notation.substr(at, size));
            at += size;
            continue;
        }
        // An escape needs at least one character after its backslash; a lone backslash at the end
        // fails here instead of being read past.
        check(at + 1 < notation.size());
        const char kind = notation[at + 1];
        at += 2;
        std::size_t digits = 0;
        // Here continue goes on with the while loop, so a short escape is done at once. The
        // hexadecimal kinds break out of the switch to have their digits read below.
        switch (kind) {
            case '\\': text += '\\'; continue;
            case '\'': text += '\''; continue;
            case '"': text += '"'; continue;
            case 't': text += '\t'; continue;
            case 'n': text += '\n'; continue;
            case 'r': text += '\r'; continue;
            case 'x': digits = 2; break;
            case 'u': digits = 4; break;
            case 'U': digits = 8; break;
            default: check(false);
        }
        check(at + digits <= notation.size());
        const std::string hex(notation.substr(at, digits));
        // The digits name a code point, not a byte: \xe9 appends the two bytes that U+00E9 has in
        // UTF-8.
        zelvane::utf8::append(text, static_cast<char32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
        at += digits;
    }
}

bool is_ws(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r') || zelvane::unicode::is_space(c); }

// The reference: trim, split off a sign, check the digits and underscores by position, and
// compare the digits without leading zeros as a string.
zelvane::ChoiceKind reference(std::string_view line) {
    std::vector<char32_t> chars;
    zelvane::utf8::for_each(line, [&](zelvane::utf8::Decoded d) { chars.push_back(d.code); });
    std::size_t first = 0, last = chars.size();
    while (first < last && is_ws(chars[first])) ++first;
    while (last > first && is_ws(chars[last - 1])) --last;
    if (first == last) return zelvane::ChoiceKind::not_a_number;
    bool negative = false;
    // first moves past either sign, so a sign alone leaves nothing and is not a number.
    if (chars[first] == '+' || chars[first] == '-') negative = chars[first++] == '-';
    if (first == last) return zelvane::ChoiceKind::not_a_number;
    std::string digits;
    for (std::size_t i = first; i < last; ++i) {
        const int value = zelvane::unicode::digit_value(chars[i]);
        // An underscore must stand between two digits: 1_0 passes, while _1, 1_ and 1__0 do not.
        const bool underscore_ok = chars[i] == '_' && i > first && i + 1 < last && chars[i - 1] != '_';
        if (value < 0 && !underscore_ok) return zelvane::ChoiceKind::not_a_number;
        // Digits of other scripts become 0 to 9 here, so the rest can compare plain characters.
        if (value >= 0) digits += static_cast<char>('0' + value);
    }
    // Working on the string means that no number, however long, can overflow. 007 leaves 7, a
    // lesson; 0 leaves nothing and 12 leaves two digits, so both are out of range, as is -3.
    const std::size_t nonzero = digits.find_first_not_of('0');
    const std::string significant = nonzero == std::string::npos ? "" : digits.substr(nonzero);
    const bool lesson = !negative && significant.size() == 1 && significant[0] <= '7';
    return lesson ? zelvane::ChoiceKind::lesson : zelvane::ChoiceKind::out_of_range;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);

    const std::string notation = zelvane::literal_notation(line);
    std::size_t at = 0;
    // decode_text moves at, so the comparison with the size has to come second; it shows that
    // nothing follows the closing quote.
    check(decode_text(notation, at) == line && at == notation.size());

    std::vector<std::string> items;
    for (std::size_t from = 0;;) {
        const std::size_t cut = line.find('\n', from);
        // For the last item cut is npos and the length comes out too large, which substr limits to
        // what is left. An empty input still gives one empty item.
        items.emplace_back(line.substr(from, cut - from));
        if (cut == std::string_view::npos) break;
        from = cut + 1;
    }
    const std::string list = zelvane::literal_notation(items);
    // Starts behind the opening bracket, which is checked after the loop.
    at = 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The comma keeps both steps under the if: the first item has no separator before it.
        if (i > 0) check(list.compare(at, 2, ", ") == 0), at += 2;
        check(decode_text(list, at) == items[i]);
    }
    check(list.front() == '[' && at + 1 == list.size() && list.back() == ']');

    const std::string prefix = zelvane::literal_notation_prefix(line, 200);
    check(notation.compare(0, prefix.size(), prefix) == 0);

    // This 7 has to agree with the '7' in reference, or the two readings differ for the numbers in
    // between.
    const zelvane::Choice choice = zelvane::read_choice(line, 7);
    check(choice.kind == reference(line));
    if (choice.kind == zelvane::ChoiceKind::lesson) check(choice.lesson >= 1 && choice.lesson <= 7);
    return 0;
}
