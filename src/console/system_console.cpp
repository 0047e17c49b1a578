#include "console/system_console.h"

#include "console/platform.h"
#include "console/utf8.h"

namespace zelvane {
namespace {

// Output waits in the buffer until the program is about to wait, or there is this much of it.
constexpr std::size_t output_batch = 32 * 1024;

}  // namespace

SystemConsole::SystemConsole() : input_(platform::read_input, [this] { flush(); }) {}

SystemConsole::~SystemConsole() {
    if (!output_gone_) platform::write_output(output_);
}

void SystemConsole::flush() { write_out(output_.size()); }

void SystemConsole::write_out(std::size_t bytes) {
    if (output_gone_) throw SessionEnded{};
    if (bytes == 0) return;
    if (!platform::write_output(std::string_view(output_).substr(0, bytes))) {
        output_gone_ = true;
        throw SessionEnded{};
    }
    output_.erase(0, bytes);
}

void SystemConsole::write(std::string_view text) {
    output_.append(text);
    // A batch ends on a character boundary, for consoles that convert what they are given.
    if (output_.size() >= output_batch) write_out(utf8::complete_prefix(output_));
}

void SystemConsole::clear_screen() {
    if (!platform::clear_screen(output_)) {
        output_gone_ = true;
        throw SessionEnded{};
    }
}

void SystemConsole::open_document(std::string_view name) {
    platform::open_document(std::string(name), [this] { flush(); });
}

void SystemConsole::pause(int seconds) {
    flush();
    platform::sleep_seconds(seconds);
    // Nothing was asked during the pause, so nothing typed then is an answer.
    platform::discard_typed_ahead_input();
}

std::optional<std::string> SystemConsole::read_line() { return input_.next_line(); }

}  // namespace zelvane
