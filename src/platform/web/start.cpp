// The web build, in a page or under node: the arguments, the working folder and the usage's
// facts. The terminal, documents and input and output have files of their own.
#include "platform/start.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/web/page.h"

namespace zelvane::platform {
namespace {

// clang-format off
EM_JS(bool, page_given, (), { return !!Module.zelvanePage; });

// Node's own working folder: the module's file system has a folder of its own, not the one the
// program was started in. Nothing where there is none (in a page).
EM_JS(char*, node_working_folder, (), {
    if (Module.zelvanePage || typeof process === 'undefined') return 0;
    const folder = process.cwd();
    const size = lengthBytesUTF8(folder) + 1;
    const copy = _malloc(size);
    stringToUTF8(folder, copy, size);
    return copy;
});

EM_JS(bool, node_has_file, (const char* path), {
    try {
        return require('fs').statSync(UTF8ToString(path)).isFile();
    } catch (e) {
        return false;
    }
});
// clang-format on

}  // namespace

bool web::in_page() {
    static const bool given = page_given();
    return given;
}

std::vector<std::string> arguments(int argc, char** argv) { return arguments_as_given(argc, argv); }

// Under node, the working folder, as the usage names it on other POSIX systems; a page has its
// documents beside it and shows no usage.
DocumentsFolder documents_folder(std::span<const std::string_view> documents) {
    std::string path = ".";
    if (char* folder = node_working_folder()) {
        path = folder;
        std::free(folder);
    }
    const bool holds_documents =
        std::all_of(documents.begin(), documents.end(), [&path](std::string_view document) {
            return node_has_file((path + "/" + std::string(document)).c_str());
        });
    return {std::move(path), false, holds_documents};
}

const HelpFacts help_facts{"Ctrl-D", "More in the README.", ""};

void prepare_console() {}

}  // namespace zelvane::platform
