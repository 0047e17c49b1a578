// The web build, in a page or under node: the arguments, the working folder and the usage's
// facts. The terminal, documents and input and output have files of their own.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/page_web.h"
#include "console/platform.h"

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
// clang-format on

}  // namespace

bool web::in_page() {
    static const bool given = page_given();
    return given;
}

std::vector<std::string> arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string documents_folder() {
    char* folder = node_working_folder();
    if (!folder) return ".";
    std::string copy(folder);
    std::free(folder);
    return copy;
}

const HelpFacts help_facts{"Ctrl-D", "More in the README.", ""};

void prepare_console() {}

}  // namespace zelvane::platform
