/*
 * Converts between UTF-16 and UTF-8 for a console, turning surrogates without a partner into
 * U+FFFD. Decoding, column counting and system messages share one walk over the code points,
 * for_each_code. Two things outlive a call: the high surrogate that a Decoder holds back from the
 * end of a piece, and the bytes that a BatchReader has converted but not handed out. The pieces of
 * one stream must therefore go, in order, to the same Decoder.
 */
#include "text/utf16.h"

#include <algorithm>
#include <utility>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane::utf16 {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr char16_t ctrl_z = 0x1A;

bool is_high(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_utf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
        return;
    }
    code -= 0x10000;
    // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D, and its low ten, 0x200,
    // give 0xDE00.
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

char32_t joined(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

struct Code {
    char32_t code;
    std::size_t units;  // one, or two for a surrogate pair
};

// The code point that starts at `units[at]`; a surrogate without its partner is U+FFFD.
Code code_at(std::u16string_view units, std::size_t at) noexcept {
    const char16_t unit = units[at];
    if (is_high(unit) && at + 1 < units.size() && is_low(units[at + 1]))
        return {joined(unit, units[at + 1]), 2};
    return {is_high(unit) || is_low(unit) ? replacement : unit, 1};
}

// The walk stops as soon as `visit` returns false, which system_message uses when its buffer is
// full.
template <class Visit>
void for_each_code(std::u16string_view units, Visit&& visit) {
    for (std::size_t at = 0; at < units.size();) {
        const Code c = code_at(units, at);
        if (!visit(c.code)) return;
        at += c.units;
    }
}

}  // namespace

std::string Decoder::feed(std::u16string_view units) {
    std::string out;
    if (pending_high_ != 0 && !units.empty()) {
        const char16_t high = std::exchange(pending_high_, 0);
        if (is_low(units.front())) {
            utf8::append(out, joined(high, units.front()));
            units.remove_prefix(1);
        } else {
            // Only the held surrogate is replaced; the unit that failed to match stays in `units`
            // and is converted below.
            utf8::append(out, replacement);
        }
    }
    // A high surrogate at the end may find its partner at the start of the next piece.
    if (!units.empty() && is_high(units.back())) {
        pending_high_ = units.back();
        units.remove_suffix(1);
    }
    for_each_code(units, [&](char32_t code) {
        utf8::append(out, code);
        return true;
    });
    return out;
}

std::size_t BatchReader::read(char* buffer, std::size_t capacity) {
    while (pending_.empty()) {
        const std::u16string batch = source_();
        // Ctrl-Z counts only at the front, and the rest of its batch is dropped; further in, it is
        // converted like any other character.
        if (batch.empty() || batch.front() == ctrl_z) return 0;
        pending_ = decoder_.feed(batch);
    }
    // A small capacity may split a UTF-8 sequence between two calls; the remaining bytes stay
    // first in line.
    const std::size_t n = std::min(pending_.size(), capacity);
    pending_.copy(buffer, n);
    pending_.erase(0, n);
    return n;
}

std::u16string from_utf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    utf8::for_each(text, [&](utf8::Decoded d) {
        // A stray byte's code is itself a low surrogate, which would otherwise go out as half a
        // pair.
        append_utf16(out, utf8::is_stray_byte(d.code) ? replacement : d.code);
    });
    return out;
}

std::size_t chunk_length(std::u16string_view units, std::size_t limit) {
    if (units.size() <= limit) return units.size();
    // For one letter and then a pair, a limit of 2 gives 1. A limit of 1 could give 0, and a
    // writing loop would never advance.
    return is_high(units[limit - 1]) && is_low(units[limit]) ? limit - 1 : limit;
}

std::size_t columns(std::u16string_view units) noexcept {
    std::size_t total = 0;
    for_each_code(units, [&](char32_t code) {
        total += static_cast<std::size_t>(unicode::columns(code));
        return true;
    });
    return total;
}

void system_message(std::u16string_view text, std::span<char> out) noexcept {
    if (out.empty()) return;
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u'.'))
        text.remove_suffix(1);
    std::size_t used = 0;
    for_each_code(text, [&](char32_t code) {
        char bytes[utf8::max_sequence];
        const std::size_t size = utf8::encode(code, bytes);
        // Stopping at equality keeps a byte for the NUL: four bytes of room take one two-byte
        // character, not two.
        if (used + size >= out.size()) return false;
        std::copy_n(bytes, size, out.data() + used);
        used += size;
        return true;
    });
    out[used] = '\0';
}

}  // namespace zelvane::utf16
