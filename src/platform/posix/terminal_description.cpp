#include "platform/posix/terminal_description.h"

#include "platform/posix/libedit.h"
#include "platform/posix/terminfo.h"

namespace zelvane::platform::terminal_description {
namespace {

// The terminal library's buffer for one entry, as its manual asks.
constexpr std::size_t entry_buffer_size = 4096;

}  // namespace

bool describes(const char* term) {
    const terminfo::Lookup lookup = terminfo::find_entry(term);
    // The entry read and checked as for its screen strings: one the terminal libraries refuse
    // would have libedit say so on the screen and less warn of a terminal not fully functional.
    if (lookup != terminfo::Lookup::no_folder) return terminfo::entry_of(term).has_value();
    const libedit::Functions* lib = libedit::functions();
    char entry[entry_buffer_size];
    return lib && lib->tgetent(entry, term) == 1;
}

std::string string_capability(const char* term, std::size_t index, const char* termcap_id) {
    if (terminfo::find_entry(term) != terminfo::Lookup::no_folder)
        return terminfo::string_capability(terminfo::entry_of(term).value_or(""), index);
    const libedit::Functions* lib = libedit::functions();
    char entry[entry_buffer_size];
    char strings[1024];
    char* area = strings;
    if (!lib || !lib->tgetstr || lib->tgetent(entry, term) != 1) return {};
    const char* sequence = lib->tgetstr(termcap_id, &area);
    return sequence ? std::string(sequence) : std::string();
}

}  // namespace zelvane::platform::terminal_description
