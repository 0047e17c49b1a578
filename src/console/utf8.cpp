#include "console/utf8.h"

namespace zelvane::utf8 {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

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

Decoded decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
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

}  // namespace zelvane::utf8
