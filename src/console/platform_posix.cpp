// Linux, macOS and other POSIX systems: the arguments, the working folder and the usage's facts.
// The terminal, processes, documents and input and output have files of their own.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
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

DocumentsFolder documents_folder(std::span<const std::string_view> documents) {
    // Set by the installed command when it hands over arguments: the program cannot tell the
    // documents' folder from its own working folder once that folder is gone.
    const char* named = std::getenv("ZELVANE_DOCUMENTS_FOLDER");
    const bool named_by_launcher = named && *named;
    std::string path = named_by_launcher ? std::string(named) : working_folder().value_or(".");
    const bool holds_documents = std::ranges::all_of(documents, [&path](std::string_view document) {
        return is_regular_file(path + "/" + std::string(document));
    });
    return {std::move(path), named_by_launcher, holds_documents};
}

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
