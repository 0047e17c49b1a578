// Drives whole dialogues from the fuzzer's bytes, one line per line feed, through the scripted
// console with its fake clock: every dialogue must end, having used all of its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/scripted_console.h"
#include "menu/menu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < input.size();) {
        const std::size_t cut = input.find('\n', from);
        const std::size_t end = cut == std::string::npos ? input.size() : cut;
        lines.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    zelvane::testing::ScriptedConsole console(std::move(lines));
    if (zelvane::run_session(console) != 0 || !console.script_used_up()) std::abort();
    if (console.transcript.empty() || console.transcript.back() != '\n') std::abort();
    return 0;
}
