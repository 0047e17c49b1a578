#include "platform/posix/terminfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/posix/files.h"

namespace zelvane::platform::terminfo {
namespace {

// As the terminal libraries read an entry: no more than its largest size and one byte more.
constexpr std::size_t entry_read_limit = 32768 + 1;

void add_folder(std::vector<std::string>& list, std::string_view folder) {
    if (!folder.empty()) list.emplace_back(folder);
}

struct Located {
    Lookup lookup;
    std::string path;
};

Located locate(const std::vector<std::string>& folders, std::string_view name) {
    // A name with a slash would be a path of its own, not a terminal's name.
    if (name.empty() || name.find('/') != std::string_view::npos) return {Lookup::missing, {}};
    char hexadecimal[3];
    std::snprintf(hexadecimal, sizeof hexadecimal, "%02x", static_cast<unsigned char>(name[0]));
    std::string leaf(1, '/');
    leaf.append(name);
    bool any_folder = false;
    for (const std::string& folder : folders) {
        if (file_kind(folder) != FileKind::folder) continue;
        any_folder = true;
        for (const std::string& path : {folder + "/" + name[0] + leaf, folder + "/" + hexadecimal + leaf})
            if (file_kind(path) == FileKind::regular) return {Lookup::found, path};
    }
    return {any_folder ? Lookup::missing : Lookup::no_folder, {}};
}

std::vector<std::string> environment_folders() {
    return folders(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS"));
}

// A compiled entry's 16-bit values are little-endian and signed on every machine.
int little_endian_16_at(std::string_view bytes, std::size_t at) {
    const auto low = static_cast<unsigned char>(bytes[at]);
    const auto high = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

constexpr int legacy_magic = 0432;
constexpr int extended_number_magic = 01036;  // the same, with numbers of 32 bits
constexpr std::size_t header_size = 12;

// As ncurses refuses an entry: the string offsets must fit the largest entry of its layout.
constexpr std::size_t legacy_entry_limit = 4096;
constexpr std::size_t extended_entry_limit = 32768;

// Where the string offsets and the string table of a compiled entry lie in its bytes.
struct Layout {
    std::size_t offsets_at = 0;
    std::size_t strings = 0;
    std::size_t table_at = 0;
    std::size_t table_size = 0;
};

// The header's six values (magic, then the sizes of the names, the booleans, the numbers, the
// string offsets and the string table) give where each part begins. Bytes past the parts are
// ignored, as the extended capabilities that follow them.
std::optional<Layout> layout_of(std::string_view entry) {
    if (entry.size() < header_size) return std::nullopt;
    const int magic = little_endian_16_at(entry, 0);
    const std::size_t number_size = magic == legacy_magic ? 2 : magic == extended_number_magic ? 4 : 0;
    if (number_size == 0) return std::nullopt;
    std::size_t sizes[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const int size = little_endian_16_at(entry, 2 + 2 * i);
        if (size < 0) return std::nullopt;
        sizes[i] = static_cast<std::size_t>(size);
    }
    const auto [names, booleans, numbers, strings, table_size] = sizes;
    if (2 * strings >= (magic == legacy_magic ? legacy_entry_limit : extended_entry_limit))
        return std::nullopt;
    std::size_t offsets_at = header_size + names + booleans;
    offsets_at += offsets_at % 2;  // the numbers begin at an even offset
    offsets_at += numbers * number_size;
    const std::size_t table_at = offsets_at + 2 * strings;
    if (table_at + table_size > entry.size()) return std::nullopt;
    return Layout{offsets_at, strings, table_at, table_size};
}

}  // namespace

std::vector<std::string> folders(const char* terminfo, const char* home, const char* terminfo_dirs) {
    std::vector<std::string> list;
    if (terminfo) add_folder(list, terminfo);
    if (home && *home) list.push_back(std::string(home) + "/.terminfo");
    // An empty field of TERMINFO_DIRS stands for the system's folders, which come last anyway.
    for (std::string_view rest = terminfo_dirs ? terminfo_dirs : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        add_folder(list, rest.substr(0, colon));
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
    for (const char* system_folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        list.emplace_back(system_folder);
#ifdef ZELVANE_TERMINFO_PORTS_FOLDER
    list.emplace_back(ZELVANE_TERMINFO_PORTS_FOLDER);
#endif
    return list;
}

Lookup find_entry(const std::vector<std::string>& folders, std::string_view name) {
    return locate(folders, name).lookup;
}

Lookup find_entry(std::string_view name) { return find_entry(environment_folders(), name); }

bool describes_a_terminal(std::string_view entry) { return layout_of(entry).has_value(); }

std::string string_capability(std::string_view entry, std::size_t index) {
    const std::optional<Layout> layout = layout_of(entry);
    if (!layout || index >= layout->strings) return {};
    // -1 stands for absent, -2 for cancelled.
    const int offset = little_endian_16_at(entry, layout->offsets_at + 2 * index);
    if (offset < 0 || static_cast<std::size_t>(offset) >= layout->table_size) return {};
    const std::string_view rest = entry.substr(layout->table_at + static_cast<std::size_t>(offset),
                                               layout->table_size - static_cast<std::size_t>(offset));
    const std::size_t end = rest.find('\0');
    return end == std::string_view::npos ? std::string() : std::string(rest.substr(0, end));
}

std::optional<std::string> entry_of(std::string_view name) {
    const Located entry = locate(environment_folders(), name);
    if (entry.lookup != Lookup::found) return std::nullopt;
    std::optional<std::string> bytes = read_whole(entry.path, entry_read_limit);
    if (!bytes || !describes_a_terminal(*bytes)) return std::nullopt;
    return bytes;
}

}  // namespace zelvane::platform::terminfo
