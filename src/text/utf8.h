#pragma once
// Lines are kept as the bytes typed. They are read as UTF-8 on the fly; a byte that is not part
// of a well-formed sequence stands for itself, as the surrogate U+DC00 plus the byte: Python's
// "surrogateescape", so that no byte typed is lost and each comes back as it was.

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
[[nodiscard]] constexpr bool is_stray_byte(char32_t code) noexcept {
    return code >= stray_byte_base + 0x80 && code <= stray_byte_base + 0xFF;
}

namespace detail {

constexpr bool is_continuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// Bytes in the sequence that `lead` begins, or 0 when it begins none.
constexpr std::size_t sequence_size(unsigned char lead) noexcept {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The range a second byte must lie in after `lead`, which rules out overlong forms,
// encoded surrogates and code points above U+10FFFF.
constexpr bool second_byte_fits(unsigned char lead, unsigned char second) noexcept {
    switch (lead) {
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        case 0xED: return second >= 0x80 && second <= 0x9F;
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return is_continuation(second);
    }
}

}  // namespace detail

// The character that starts at `text[at]`, beyond ASCII.
[[nodiscard]] constexpr Decoded decode_beyond_ascii(std::string_view text, std::size_t at) noexcept {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = detail::sequence_size(lead);
    const Decoded stray{stray_byte_base + lead, 1};
    if (size == 0 || text.size() - at < size) return stray;
    if (!detail::second_byte_fits(lead, static_cast<unsigned char>(text[at + 1]))) return stray;
    char32_t code = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!detail::is_continuation(byte)) return stray;
        code = (code << 6) | (byte & 0x3F);
    }
    return {code, size};
}

// The character that starts at `text[at]`; `at` must be inside `text`.
[[nodiscard]] constexpr Decoded decode(std::string_view text, std::size_t at) noexcept {
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte < 0x80 ? Decoded{byte, 1} : decode_beyond_ascii(text, at);
}

// Calls `visit(Decoded)` for each character of `text` in order.
template <class Visit>
constexpr void for_each(std::string_view text, Visit&& visit) {
    for (std::size_t at = 0; at < text.size();) {
        Decoded d = decode(text, at);
        visit(d);
        at += d.size;
    }
}

// Characters in `text`, each stray byte counting as one.
[[nodiscard]] constexpr std::size_t length(std::string_view text) noexcept {
    std::size_t count = 0;
    for_each(text, [&](Decoded) { ++count; });
    return count;
}

// The columns that `text` takes at a terminal, each character counted by unicode::columns.
[[nodiscard]] std::size_t columns(std::string_view text) noexcept;

// How much of `text` ends on a character boundary: all of it but a sequence at its end that
// is still unfinished and may be completed by the bytes that follow.
[[nodiscard]] constexpr std::size_t complete_prefix(std::string_view text) noexcept {
    // Only the last three bytes can belong to an unfinished sequence.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if (detail::is_continuation(byte)) continue;
        return detail::sequence_size(byte) > back ? text.size() - back : text.size();
    }
    return text.size();
}

// The longest UTF-8 form of one code point.
inline constexpr std::size_t max_sequence = 4;

// Writes the UTF-8 form of `code` to `out`, which holds max_sequence bytes, and returns its
// length; a stray-byte surrogate becomes its byte again.
std::size_t encode(char32_t code, char* out) noexcept;

// Appends the UTF-8 form of `code`, as encode writes it.
void append(std::string& out, char32_t code);

}  // namespace zelvane::utf8
