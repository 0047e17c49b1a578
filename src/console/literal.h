#pragma once
// Texts rendered as the taught language writes a string value, or a list of strings, when it
// displays one.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zelvane {

std::string literal_notation(std::string_view text);
std::string literal_notation(std::span<const std::string> texts);

// The first `max_chars` characters of the notation of `text`; only that much of `text` is read.
std::string literal_notation_prefix(std::string_view text, std::size_t max_chars);

}  // namespace zelvane
