#pragma once
// What the web platform's files share: the program runs either in a page, which it reaches
// through the object the page gave when it made the module, or under node, with node's own
// standard streams and no page.

#include <cstddef>
#include <string_view>

namespace zelvane::platform::web {

// Whether a page made this instance of the program; decided once.
bool in_page();

// What a read of the page's keys gave: bytes, or none because the terminal's columns changed,
// for a line being edited to be drawn again at once.
struct Keys {
    std::size_t size = 0;
    bool columns_changed = false;
};

// Reads keys as read_input does, but ends also when the page's terminal changes its columns.
// A document that the page had still to fetch when it was to be shown is shown meanwhile, as it
// comes.
Keys read_keys(char* buffer, std::size_t capacity);

// Shows the document that the page had not yet fetched when it was to be shown, now it has.
void show_awaited_document();

// Puts bytes read but not used back before what is still held for the next read, as the line
// editor does with keys that came after Enter.
void give_back(const char* bytes, std::size_t size);

// Writes what the line editor draws to the page's terminal only: a screen reader is told the
// prompt and the line entered instead, each once, through `say`.
void write_drawing(std::string_view bytes);

// Gives `text` to the page's screen reader log alone, after what the program wrote before it.
void say(std::string_view text);

}  // namespace zelvane::platform::web
