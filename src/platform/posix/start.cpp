// Linux, macOS and other POSIX systems: the arguments, the working folder and the usage's facts.
// The terminal, processes, documents and input and output have files of their own.
#include "platform/start.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/files.h"

namespace zelvane::platform {

std::vector<std::string> arguments(int argc, char** argv) { return arguments_as_given(argc, argv); }

DocumentsFolder documents_folder(std::span<const std::string_view> documents) {
    // Set by the installed command when it hands over arguments: the program cannot tell the
    // documents' folder from its own working folder once that folder is gone.
    const char* named = std::getenv("ZELVANE_DOCUMENTS_FOLDER");
    const bool named_by_launcher = named && *named;
    std::string path = named_by_launcher ? std::string(named) : working_folder();
    if (path.empty()) path.assign(1, '.');  // the working folder, though its name is unknown
    const bool holds_documents = std::ranges::all_of(documents, [&path](std::string_view document) {
        return file_kind(path + "/" + std::string(document)) == FileKind::regular;
    });
    return {std::move(path), named_by_launcher, holds_documents};
}

const HelpFacts help_facts{"Ctrl-D", "More in the manual page: man zelvane", ""};

}  // namespace zelvane::platform
