/*
 * Converts text between UTF-16 and UTF-8. BatchReader pulls batches from its source through the
 * decoder and hands out the bytes, keeping what exceeds the caller's capacity for the next read.
 */
#include "console/utf16.h"

#include <algorithm>

#include "console/utf8.h"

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
    // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

}  // namespace

std::string Decoder::feed(std::u16string_view units) {
    std::string out;
    for (char16_t unit : units) {
        if (pending_high_ != 0) {
            const char16_t high = pending_high_;
            pending_high_ = 0;
            if (is_low(unit)) {
                utf8::append(out, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            // The held unit found no partner; the current one is still handled below, and may
            // itself open a pair.
            utf8::append(out, replacement);
        }
        if (is_high(unit)) {
            pending_high_ = unit;
        } else {
            utf8::append(out, is_low(unit) ? replacement : unit);
        }
    }
    return out;
}

std::size_t BatchReader::read(char* buffer, std::size_t capacity) {
    // A batch holding just a high surrogate decodes to nothing, so reading goes on: returning 0
    // would look like the end of input.
    while (pending_.empty()) {
        const std::u16string batch = source_();
        if (batch.empty() || batch.front() == ctrl_z) return 0;
        pending_ = decoder_.feed(batch);
    }
    const std::size_t n = std::min(pending_.size(), capacity);
    pending_.copy(buffer, n);
    pending_.erase(0, n);
    return n;
}

std::u16string from_utf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    utf8::for_each(text, [&](utf8::Decoded d) {
        append_utf16(out, utf8::is_stray_byte(d.code) ? replacement : d.code);
    });
    return out;
}

std::size_t chunk_length(std::u16string_view units, std::size_t limit) {
    if (units.size() <= limit) return units.size();
    // A cut between two halves of a pair moves back by one, so both go into the next chunk.
    return is_high(units[limit - 1]) && is_low(units[limit]) ? limit - 1 : limit;
}

}  // namespace zelvane::utf16
