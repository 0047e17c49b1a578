#pragma once
// Lines are kept as the bytes typed. They are read as UTF-8 on the fly; a byte that is not part
// of a well-formed sequence stands for itself, as the surrogate U+DC00 plus the byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvane::utf8 {

struct Decoded {
    char32_t code;     // the code point, or U+DC80..U+DCFF for a stray byte
    std::size_t size;  // bytes it takes in the text
};

inline constexpr char32_t stray_byte_base = 0xDC00;

// Whether `code` stands for a byte that was not part of a well-formed sequence.
inline bool is_stray_byte(char32_t code) {
    return code >= stray_byte_base + 0x80 && code <= stray_byte_base + 0xFF;
}

// The character that starts at `text[at]`, beyond ASCII.
Decoded decode_beyond_ascii(std::string_view text, std::size_t at);

// The character that starts at `text[at]`; `at` must be inside `text`.
inline Decoded decode(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte < 0x80 ? Decoded{byte, 1} : decode_beyond_ascii(text, at);
}

// Characters in `text`, each stray byte counting as one.
std::size_t length(std::string_view text);

// Appends the UTF-8 form of `code`; a stray-byte surrogate becomes its byte again.
void append(std::string& out, char32_t code);

// How much of `text` ends on a character boundary: all of it but a sequence at its end that
// is still unfinished and may be completed by the bytes that follow.
std::size_t complete_prefix(std::string_view text);

// Calls `visit(Decoded)` for each character of `text` in order.
template <class Visit>
void for_each(std::string_view text, Visit&& visit) {
    for (std::size_t at = 0; at < text.size();) {
        Decoded d = decode(text, at);
        visit(d);
        at += d.size;
    }
}

}  // namespace zelvane::utf8
