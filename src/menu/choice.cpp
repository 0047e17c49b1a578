#include "menu/choice.h"

#include "console/unicode_table.h"
#include "console/utf8.h"

namespace zelvane {
namespace {

bool is_white_space(char32_t c) {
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

// The value of the digits read so far, kept only as far as telling 0, 1..9 or "10 or more".
struct Magnitude {
    int value = 0;
    bool at_least_ten = false;

    void add(int digit) {
        if (value > 0) at_least_ten = true;
        value = digit;
    }
};

enum class State { before, after_sign, in_digits, after_underscore, after };

}  // namespace

Choice read_choice(std::string_view line, int lesson_count) {
    State state = State::before;
    bool negative = false;
    Magnitude magnitude;
    bool bad = false;
    utf8::for_each(line, [&](utf8::Decoded d) {
        if (bad) return;
        const char32_t c = d.code;
        const int digit = unicode::digit_value(c);
        switch (state) {
            case State::before:
                if (is_white_space(c)) return;
                if (c == '+' || c == '-') {
                    negative = c == '-';
                    state = State::after_sign;
                    return;
                }
                [[fallthrough]];
            case State::after_sign:
            case State::after_underscore:
                if (digit < 0)
                    bad = true;
                else
                    magnitude.add(digit), state = State::in_digits;
                return;
            case State::in_digits:
                if (digit >= 0)
                    magnitude.add(digit);
                else if (c == '_')
                    state = State::after_underscore;
                else if (is_white_space(c))
                    state = State::after;
                else
                    bad = true;
                return;
            case State::after: bad = !is_white_space(c); return;
        }
    });
    if (bad || (state != State::in_digits && state != State::after)) return {ChoiceKind::not_a_number, 0};
    const bool in_range =
        !negative && !magnitude.at_least_ten && magnitude.value >= 1 && magnitude.value <= lesson_count;
    return in_range ? Choice{ChoiceKind::lesson, magnitude.value} : Choice{ChoiceKind::out_of_range, 0};
}

}  // namespace zelvane
