/*
 * Encodes one code point as one to four bytes, testing for stray bytes first because their
 * surrogates would otherwise come out as three.
 */
#include "console/utf8.h"

namespace zelvane::utf8 {

void append(std::string& out, char32_t code) {
    if (is_stray_byte(code)) {
        out += static_cast<char>(code - stray_byte_base);
        return;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    // U+20AC has a tail of 2 and becomes E2 82 AC.
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static constexpr unsigned char lead_marks[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(lead_marks[tail] | (code >> (6 * tail)));
    for (int i = tail - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((code >> (6 * i)) & 0x3F));
}

}  // namespace zelvane::utf8
