#include <cstdlib>

#include "console/system_console.h"
#include "menu/lesson_table.h"
#include "menu/menu.h"
#include "menu/options.h"

namespace {

int run(int argc, char** argv) {
    if (const std::optional<int> status = zelvane::answer_program_options(argc, argv)) return *status;
    zelvane::SystemConsole console(zelvane::lesson_title_of);
    return zelvane::run_session(console);
}

}  // namespace

// The status goes to exit, as returning it would: where the program has waited by unwinding its
// stack (in a browser's page), a value returned from main reaches no one.
int main(int argc, char** argv) { std::exit(run(argc, argv)); }
