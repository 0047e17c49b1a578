// Linux, macOS and other POSIX systems: the arguments, the working folder and the usage's facts.
// The terminal, processes, documents and input and output have files of their own.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "console/paths_posix.h"
#include "console/platform.h"

namespace zelvane::platform {
namespace {

// The working folder's full path; nothing where it cannot be told (removed, or not readable).
std::optional<std::string> working_folder() {
    std::string folder(256, '\0');
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) return std::nullopt;
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder;
}

}  // namespace

std::vector<std::string> arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string documents_folder() { return working_folder().value_or("."); }

const HelpFacts help_facts{"Ctrl-D", "More in the manual page: man zelvane", ""};

std::string full_path(const std::string& name) {
    if (name.starts_with('/')) return name;
    const std::optional<std::string> folder = working_folder();
    if (!folder) return name;
    return *folder + (folder->ends_with('/') ? "" : "/") + name;
}

bool is_regular_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace zelvane::platform
