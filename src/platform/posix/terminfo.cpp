#include "platform/posix/terminfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

// The header's six values (magic, then the sizes of the names, the booleans, the numbers, the
// string offsets and the string table) give where each part begins; every offset is checked
// against the file, so a truncated or made-up one gives nothing.
std::string string_capability(std::string_view entry, std::size_t index) {
    if (entry.size() < header_size) return {};
    const int magic = little_endian_16_at(entry, 0);
    const std::size_t number_size = magic == legacy_magic ? 2 : magic == extended_number_magic ? 4 : 0;
    if (number_size == 0) return {};
    std::size_t sizes[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const int size = little_endian_16_at(entry, 2 + 2 * i);
        if (size < 0) return {};
        sizes[i] = static_cast<std::size_t>(size);
    }
    const auto [names, booleans, numbers, strings, table_size] = sizes;
    std::size_t offsets_at = header_size + names + booleans;
    offsets_at += offsets_at % 2;  // the numbers begin at an even offset
    offsets_at += numbers * number_size;
    const std::size_t table_at = offsets_at + 2 * strings;
    if (index >= strings || table_at + table_size > entry.size()) return {};
    // -1 stands for absent, -2 for cancelled.
    const int offset = little_endian_16_at(entry, offsets_at + 2 * index);
    if (offset < 0 || static_cast<std::size_t>(offset) >= table_size) return {};
    const std::string_view rest = entry.substr(table_at + static_cast<std::size_t>(offset),
                                               table_size - static_cast<std::size_t>(offset));
    const std::size_t end = rest.find('\0');
    return end == std::string_view::npos ? std::string() : std::string(rest.substr(0, end));
}

std::string string_capability_of(std::string_view name, std::size_t index) {
    const Located entry = locate(environment_folders(), name);
    if (entry.lookup != Lookup::found) return {};
    return string_capability(contents_of(entry.path, entry_read_limit), index);
}

}  // namespace zelvane::platform::terminfo
