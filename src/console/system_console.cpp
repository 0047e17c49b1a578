#include "console/system_console.h"

#include "console/platform.h"
#include "console/utf8.h"

namespace zelvane {
namespace {

// Output waits in the buffer until the program is about to wait, or there is this much of it.
constexpr std::size_t output_batch = 32 * 1024;

}  // namespace

SystemConsole::SystemConsole() : input_(platform::read_input, [this] { flush(); }) {
    platform::prepare_console();
}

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
    const platform::ScreenClearing& clearing = platform::screen_clearing;
    // A sequence travels with the output and costs no write of its own.
    if (!clearing.run_command) return write(clearing.sequence);
    // The command writes to the console itself: what was said before it must be out first.
    flush();
    clearing.run_command();
}

void SystemConsole::open_document(std::string_view name) {
    const std::optional<std::string> opener = platform::find_opener();
    if (!opener) return;
    // The viewer may come to the front over the console: what was said before it must be out.
    flush();
    platform::start_detached(*opener, std::string(name));
}

void SystemConsole::pause(int seconds) {
    flush();
    platform::sleep_seconds(seconds);
    // Nothing was asked during the pause, so nothing typed then is an answer.
    platform::discard_typed_ahead_input();
}

std::optional<std::string> SystemConsole::read_line(std::string_view prompt) {
    write(prompt);
    return input_.next_line();
}

}  // namespace zelvane
