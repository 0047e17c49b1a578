#include "console/terminfo_posix.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace zelvane::platform::terminfo {
namespace {

// Whether `path` names something of `type`: S_IFDIR, S_IFREG.
bool is_a(mode_t type, const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

void add_folder(std::vector<std::string>& list, std::string_view folder) {
    if (!folder.empty()) list.emplace_back(folder);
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
    return list;
}

Lookup find_entry(const std::vector<std::string>& folders, std::string_view name) {
    // A name with a slash would be a path of its own, not a terminal's name.
    if (name.empty() || name.find('/') != std::string_view::npos) return Lookup::missing;
    char hexadecimal[3];
    std::snprintf(hexadecimal, sizeof hexadecimal, "%02x", static_cast<unsigned char>(name[0]));
    std::string leaf(1, '/');
    leaf.append(name);
    bool any_folder = false;
    for (const std::string& folder : folders) {
        if (!is_a(S_IFDIR, folder)) continue;
        any_folder = true;
        if (is_a(S_IFREG, folder + "/" + name[0] + leaf) || is_a(S_IFREG, folder + "/" + hexadecimal + leaf))
            return Lookup::found;
    }
    return any_folder ? Lookup::missing : Lookup::no_folder;
}

Lookup find_entry(std::string_view name) {
    return find_entry(folders(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")),
                      name);
}

}  // namespace zelvane::platform::terminfo
