#pragma once
// Texts rendered as the taught language writes a string value, or a list of strings, when it
// displays one.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zelvane {

[[nodiscard]] std::string literal_notation(std::string_view text);
[[nodiscard]] std::string literal_notation(std::span<const std::string> texts);

// The first `max_chars` characters of the notation of `text`. Only as much of `text` is rendered
// as the cut leaves; choosing the quote character still scans all of it.
[[nodiscard]] std::string literal_notation_prefix(std::string_view text, std::size_t max_chars);

}  // namespace zelvane
