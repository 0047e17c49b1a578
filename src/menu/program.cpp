#include "console/system_console.h"
#include "menu/menu.h"
#include "menu/options.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = zelvane::answer_program_options(argc, argv)) return *status;
    zelvane::SystemConsole console;
    return zelvane::run_session(console);
}
