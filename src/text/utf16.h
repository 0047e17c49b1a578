#pragma once
// Conversions for consoles that speak UTF-16, such as the Windows console.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zelvane::utf16 {

// Turns UTF-16 that arrives in pieces into UTF-8. A surrogate pair split between two pieces is
// joined; a surrogate without its partner becomes U+FFFD.
class Decoder {
   public:
    [[nodiscard]] std::string feed(std::u16string_view units);

   private:
    char16_t pending_high_ = 0;
};

// Hands out as UTF-8 bytes what a console delivers in batches of UTF-16 (a line, or what fits of
// one, a read). A batch that gives nothing yet, such as a high surrogate whose partner comes with
// the next batch, is not taken for the end of input.
class BatchReader {
   public:
    // The next batch, waiting for it; empty at end of input.
    using Source = std::function<std::u16string()>;

    explicit BatchReader(Source source) : source_(std::move(source)) {}

    // Reads up to `capacity` bytes; 0 only once input has ended. A batch that begins with Ctrl-Z
    // (U+001A) ends input, as Ctrl-Z typed at the start of a line does at the Windows console.
    std::size_t read(char* buffer, std::size_t capacity);

   private:
    Source source_;
    Decoder decoder_;
    std::string pending_;  // converted, not yet handed out
};

// UTF-8 to UTF-16; each byte that is not part of a well-formed UTF-8 sequence becomes U+FFFD.
[[nodiscard]] std::u16string from_utf8(std::string_view text);

// How many of the first `limit` (at least 2) of `units` one write may take: all of them, or one
// fewer where the last would part a surrogate pair, whose halves a console shows as two U+FFFD.
[[nodiscard]] std::size_t chunk_length(std::u16string_view units, std::size_t limit);

// The columns that `units` take at a terminal, each character counted by unicode::columns: two
// for a wide one, such as most characters beyond the BMP, whose two units are one character.
[[nodiscard]] std::size_t columns(std::u16string_view units) noexcept;

// A message of the system's, in UTF-16, written to `out` as UTF-8 and ended by a NUL, without the
// full stop and line break that end the system's sentences; cut at a whole character where `out`
// is too small. It allocates nothing, for a message may tell that memory has run out.
void system_message(std::u16string_view text, std::span<char> out) noexcept;

}  // namespace zelvane::utf16
