#include "console/utf8.h"

namespace zelvane::utf8 {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes in the sequence that `lead` begins, or 0 when it begins none.
std::size_t sequence_size(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The range a second byte must lie in after `lead`, which rules out overlong forms,
// encoded surrogates and code points above U+10FFFF.
bool second_byte_fits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        case 0xED: return second >= 0x80 && second <= 0x9F;
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return is_continuation(second);
    }
}

}  // namespace

Decoded decode_beyond_ascii(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = sequence_size(lead);
    const Decoded stray{stray_byte_base + lead, 1};
    if (size == 0 || text.size() - at < size) return stray;
    if (!second_byte_fits(lead, static_cast<unsigned char>(text[at + 1]))) return stray;
    char32_t code = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte)) return stray;
        code = (code << 6) | (byte & 0x3F);
    }
    return {code, size};
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for_each(text, [&](Decoded) { ++count; });
    return count;
}

void append(std::string& out, char32_t code) {
    if (is_stray_byte(code)) {
        out += static_cast<char>(code - stray_byte_base);
        return;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static constexpr unsigned char lead_marks[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(lead_marks[tail] | (code >> (6 * tail)));
    for (int i = tail - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((code >> (6 * i)) & 0x3F));
}

std::size_t complete_prefix(std::string_view text) {
    // Only the last three bytes can belong to an unfinished sequence.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if (is_continuation(byte)) continue;
        return sequence_size(byte) > back ? text.size() - back : text.size();
    }
    return text.size();
}

}  // namespace zelvane::utf8
