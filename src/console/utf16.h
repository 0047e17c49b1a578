#pragma once
// Conversions for consoles that speak UTF-16, such as the Windows console.

#include <string>
#include <string_view>

namespace zelvane::utf16 {

// Turns UTF-16 that arrives in pieces into UTF-8. A surrogate pair split between two pieces is
// joined; a surrogate without its partner becomes U+FFFD.
class Decoder {
   public:
    std::string feed(std::u16string_view units);

   private:
    char16_t pending_high_ = 0;
};

// UTF-8 to UTF-16; each byte that is not part of a well-formed UTF-8 sequence becomes U+FFFD.
std::u16string from_utf8(std::string_view text);

}  // namespace zelvane::utf16
