/*
 * Encodes code points as UTF-8, restoring stray bytes, and adds up the columns of a text.
 */
#include "text/utf8.h"

#include "text/unicode.h"

namespace zelvane::utf8 {

std::size_t columns(std::string_view text) noexcept {
    std::size_t total = 0;
    for_each(text, [&](Decoded d) { total += static_cast<std::size_t>(unicode::columns(d.code)); });
    return total;
}

std::size_t encode(char32_t code, char* out) noexcept {
    // Tested first, since the general form below would spread a stray byte over three bytes.
    if (is_stray_byte(code)) {
        out[0] = static_cast<char>(code - stray_byte_base);
        return 1;
    }
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static constexpr unsigned char lead_marks[] = {0, 0xC0, 0xE0, 0xF0};
    // For U+20AC `tail` is 2: the lead is 0xE0 | 0x2, then come 0x82 and 0xAC.
    out[0] = static_cast<char>(lead_marks[tail] | (code >> (6 * tail)));
    for (int i = 1; i <= tail; ++i) out[i] = static_cast<char>(0x80 | ((code >> (6 * (tail - i))) & 0x3F));
    return static_cast<std::size_t>(tail) + 1;
}

void append(std::string& out, char32_t code) {
    char bytes[max_sequence];
    // Arguments are evaluated before the call, so `bytes` is filled when append copies it.
    out.append(bytes, encode(code, bytes));
}

}  // namespace zelvane::utf8
