/*
 * Looks characters up in sorted range tables by binary search, for the inline functions that
 * settle ASCII themselves.
 */
#include "text/unicode.h"

#include <algorithm>

namespace zelvane::unicode {
namespace {

// The range of `ranges` (sorted, disjoint) that holds `c`, or nullptr.
template <class Row>
const Row* find(std::span<const Row> ranges, char32_t c) noexcept {
    // Finds the first range starting beyond `c`; only the one before it can hold `c`.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                  [](char32_t value, const Row& row) { return value < row.first; });
    if (after == ranges.begin()) return nullptr;
    const Row& row = *(after - 1);
    return c <= row.last ? &row : nullptr;
}

}  // namespace

bool is_printable_beyond_ascii(char32_t c) noexcept { return find(unprintable, c) == nullptr; }

bool is_space(char32_t c) noexcept { return c >= 0x80 && find(spaces, c) != nullptr; }

int digit_value_beyond_ascii(char32_t c) noexcept {
    const DigitRun* run = find(digits, c);
    // In a run from U+0660 with value 0, U+0663 gives 0 + 3.
    return run ? run->value + static_cast<int>(c - run->first) : -1;
}

int columns_beyond_ascii(char32_t c) noexcept {
    if (c < 0xa0) return 0;
    // Asked before `wide`, so a character in both tables takes no column.
    if (find(zero_width, c)) return 0;
    return find(wide, c) ? 2 : 1;
}

}  // namespace zelvane::unicode
