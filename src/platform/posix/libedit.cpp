// Loading libedit and its terminal library at run time, at a terminal only (libedit_posix.h).
#include "platform/posix/libedit.h"

#include <dlfcn.h>

#include <cstring>
#include <optional>

namespace zelvane::platform::libedit {
namespace {

// Stores the address of `name` in `function`, whatever its pointer type; where the library lacks
// it, `function` becomes null and the result is false.
template <class Function>
bool find(void* library, const char* name, Function& function) {
    void* symbol = dlsym(library, name);
    // Copied as bytes, since a static_cast cannot turn an object pointer into a function pointer;
    // both must have the same size.
    std::memcpy(&function, &symbol, sizeof function);
    return symbol != nullptr;
}

std::optional<Functions> load() {
    void* library = dlopen(ZELVANE_LIBEDIT_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    Functions f{};
    // The first missing name ends the search and rejects the library. dlsym also searches the
    // library's dependencies, which is how tgetent can be found.
    const bool complete =
        find(library, "el_init", f.el_init) && find(library, "el_end", f.el_end) &&
        find(library, "el_wset", f.el_wset) && find(library, "el_wget", f.el_wget) &&
        find(library, "el_wgets", f.el_wgets) && find(library, "el_wline", f.el_wline) &&
        find(library, "el_winsertstr", f.el_winsertstr) && find(library, "el_resize", f.el_resize) &&
        find(library, "history_winit", f.history_winit) && find(library, "history_wend", f.history_wend) &&
        find(library, "history_w", f.history_w) && find(library, "tgetent", f.tgetent);
    if (complete) {
        // Results are ignored: a missing one stays null, for callers to test.
        find(library, "el_init_fd", f.el_init_fd);
        find(library, "tgetstr", f.tgetstr);
        // The handle stays open, as closing it could leave these pointers dangling.
        return f;
    }
    dlclose(library);
    return std::nullopt;
}

}  // namespace

const Functions* functions() {
    // Runs once; a failure is kept too, so later calls return nullptr without trying again.
    static const std::optional<Functions> loaded = load();
    return loaded ? &*loaded : nullptr;
}

}  // namespace zelvane::platform::libedit
