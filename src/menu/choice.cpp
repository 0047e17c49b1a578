#include "menu/choice.h"

#include <algorithm>
#include <cstdint>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

bool is_white_space(char32_t c) noexcept {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r': return true;
        default: return unicode::is_space(c);
    }
}

// The value of the digits read so far, held at `limit` once it gets there: every larger number
// is out of range alike. It stays below 10 * limit + 10, so nothing can overflow.
struct Magnitude {
    std::int64_t limit;
    std::int64_t value = 0;

    void add(int digit) noexcept { value = std::min(limit, value * 10 + digit); }
};

enum class State { before, after_sign, in_digits, after_underscore, after };

// Moves the reading on by one character; false once the line cannot be a whole number.
bool step(State& state, bool& negative, Magnitude& magnitude, char32_t c) noexcept {
    const int digit = unicode::digit_value(c);
    switch (state) {
        case State::before:
            if (is_white_space(c)) return true;
            if (c == '+' || c == '-') {
                negative = c == '-';
                state = State::after_sign;
                return true;
            }
            [[fallthrough]];
        case State::after_sign:
        case State::after_underscore:
            if (digit < 0) return false;
            magnitude.add(digit);
            state = State::in_digits;
            return true;
        case State::in_digits:
            if (digit >= 0)
                magnitude.add(digit);
            else if (c == '_')
                state = State::after_underscore;
            else if (is_white_space(c))
                state = State::after;
            else
                return false;
            return true;
        case State::after: return is_white_space(c);
    }
    return false;
}

}  // namespace

Choice read_choice(std::string_view line, int lesson_count) noexcept {
    State state = State::before;
    bool negative = false;
    Magnitude magnitude{std::int64_t{lesson_count} + 1};
    for (std::size_t at = 0; at < line.size();) {
        const utf8::Decoded d = utf8::decode(line, at);
        if (!step(state, negative, magnitude, d.code)) return {ChoiceKind::not_a_number, 0};
        at += d.size;
    }
    if (state != State::in_digits && state != State::after) return {ChoiceKind::not_a_number, 0};
    const bool in_range = !negative && magnitude.value >= 1 && magnitude.value <= lesson_count;
    return in_range ? Choice{ChoiceKind::lesson, static_cast<int>(magnitude.value)}
                    : Choice{ChoiceKind::out_of_range, 0};
}

}  // namespace zelvane
