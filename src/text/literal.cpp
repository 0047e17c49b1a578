/*
 * Renders text as a quoted, escaped literal, or as a bracketed list of them, in one forward pass.
 * Each text goes through write_text, which picks the quote, copies plain runs whole and hands
 * every other character to write_char. All output passes through a Writer, whose budget is shared
 * by brackets, quotes, escapes and text, so a cut can fall anywhere, even inside an escape.
 */
#include "text/literal.h"

#include <limits>

#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

// Double quotes are used only for a text with an apostrophe and no double quote. A text holding
// both gets apostrophes around it, and write_char escapes those inside.
char quote_for(std::string_view text) {
    const bool apostrophe = text.find('\'') != std::string_view::npos;
    const bool double_quote = text.find('"') != std::string_view::npos;
    return apostrophe && !double_quote ? '"' : '\'';
}

// Appends to a text up to a budget of characters; every escape is made of ASCII characters.
class Writer {
   public:
    Writer(std::string& out, std::size_t budget) : out_(out), budget_(budget) {}

    bool full() const { return budget_ == 0; }
    std::size_t room() const { return budget_; }

    void ascii(std::string_view chars) {
        const std::size_t n = chars.size() < budget_ ? chars.size() : budget_;
        out_.append(chars.substr(0, n));
        budget_ -= n;
    }

    void one_char(std::string_view bytes) {
        if (full()) return;
        // A character of several bytes goes in whole and costs one, since the budget counts
        // characters.
        out_.append(bytes);
        --budget_;
    }

    void hex_escape(char marker, char32_t code, int digits) {
        static constexpr char hex[] = "0123456789abcdef";
        char escape[10] = {'\\', marker};
        // Takes the highest digit first: 0x1b in two digits is shifted by 4, then by 0, giving 1
        // and b.
        for (int i = 0; i < digits; ++i) escape[2 + i] = hex[(code >> (4 * (digits - 1 - i))) & 0xF];
        ascii(std::string_view(escape, 2 + static_cast<std::size_t>(digits)));
    }

   private:
    std::string& out_;
    std::size_t budget_;
};

void write_char(Writer& w, char quote, utf8::Decoded d, std::string_view bytes) {
    const char32_t c = d.code;
    if (c == '\\') return w.ascii("\\\\");
    if (c == static_cast<char32_t>(quote)) return w.ascii(quote == '\'' ? "\\'" : "\\\"");
    if (c == '\t') return w.ascii("\\t");
    if (c == '\n') return w.ascii("\\n");
    if (c == '\r') return w.ascii("\\r");
    if (unicode::is_printable(c)) return w.one_char(bytes);
    if (c < 0x100) return w.hex_escape('x', c, 2);
    if (c < 0x10000) return w.hex_escape('u', c, 4);
    w.hex_escape('U', c, 8);
}

// Printable ASCII that stands for itself inside the quotes.
bool is_plain(char c, char quote) { return c >= 0x20 && c < 0x7f && c != '\\' && c != quote; }

void write_text(Writer& w, std::string_view text) {
    const char quote = quote_for(text);
    w.ascii(std::string_view(&quote, 1));
    for (std::size_t at = 0; at < text.size() && !w.full();) {
        // Comparing what is left with the room, before adding, keeps at + room from overflowing
        // when the budget is unlimited.
        const std::size_t limit = text.size() - at < w.room() ? text.size() : at + w.room();
        std::size_t run = at;
        while (run < limit && is_plain(text[run], quote)) ++run;
        if (run > at) {
            w.ascii(text.substr(at, run - at));
            at = run;
            continue;
        }
        const utf8::Decoded d = utf8::decode(text, at);
        write_char(w, quote, d, text.substr(at, d.size));
        at += d.size;
    }
    // Adds nothing once the budget is spent, so a notation cut short has no closing quote.
    w.ascii(std::string_view(&quote, 1));
}

constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

}  // namespace

std::string literal_notation_prefix(std::string_view text, std::size_t max_chars) {
    std::string out;
    Writer w(out, max_chars);
    write_text(w, text);
    return out;
}

std::string literal_notation(std::string_view text) { return literal_notation_prefix(text, unlimited); }

std::string literal_notation(std::span<const std::string> texts) {
    std::string out;
    Writer w(out, unlimited);
    w.ascii("[");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) w.ascii(", ");
        write_text(w, texts[i]);
    }
    w.ascii("]");
    return out;
}

}  // namespace zelvane
