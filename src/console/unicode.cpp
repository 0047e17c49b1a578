/*
 * Classifies code points by binary search in range tables, with ASCII settled by plain comparison
 * before any lookup. is_space answers false for all of ASCII, the ordinary space included.
 */
#include <algorithm>

#include "console/unicode_table.h"

namespace zelvane::unicode {
namespace {

// The range of `ranges` (sorted, disjoint) that holds `c`, or nullptr.
template <class Row>
const Row* find(std::span<const Row> ranges, char32_t c) {
    auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                  [](char32_t value, const Row& row) { return value < row.first; });
    // Only the row just before the first one starting beyond `c` can hold it.
    if (after == ranges.begin()) return nullptr;
    const Row& row = *(after - 1);
    return c <= row.last ? &row : nullptr;
}

}  // namespace

bool is_printable(char32_t c) {
    if (c < 0x80) return c >= 0x20 && c < 0x7f;
    return find(unprintable, c) == nullptr;
}

bool is_space(char32_t c) { return c >= 0x80 && find(spaces, c) != nullptr; }

int digit_value(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1;
    const DigitRun* run = find(digits, c);
    return run ? run->value + static_cast<int>(c - run->first) : -1;
}

}  // namespace zelvane::unicode
