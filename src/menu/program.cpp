#include "console/system_console.h"
#include "menu/menu.h"

int main() {
    zelvane::SystemConsole console;
    return zelvane::run_session(console);
}
