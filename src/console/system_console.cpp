#include "console/system_console.h"

#include <cstring>

#include "console/platform.h"
#include "console/utf8.h"

namespace zelvane {
namespace {

// Output waits in the buffer until the program is about to wait, or there is this much of it.
constexpr std::size_t output_batch = 64 * 1024;
constexpr std::size_t min_read = 64 * 1024;

}  // namespace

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
    flush();
    platform::open_document(std::string(name));
}

void SystemConsole::pause(int seconds) {
    flush();
    platform::sleep_seconds(seconds);
}

std::optional<std::string> SystemConsole::read_line() {
    for (;;) {
        const void* found = std::memchr(input_.data() + scanned_, '\n', input_.size() - scanned_);
        if (found) return take_line(static_cast<const char*>(found) - input_.data());
        scanned_ = input_.size();
        if (input_ended_) return line_start_ < input_.size() ? take_line(input_.size()) : std::nullopt;
        flush();
        read_more();
    }
}

// Takes the line from line_start_ up to `end` (a line feed, or the end of the last line).
std::optional<std::string> SystemConsole::take_line(std::size_t end) {
    const std::size_t next = end < input_.size() ? end + 1 : end;
    std::size_t stop = end;
    if (stop > line_start_ && stop < input_.size() && input_[stop - 1] == '\r') --stop;
    std::string line;
    if (line_start_ == 0 && next == input_.size()) {
        // The line is all that is buffered: hand over the buffer instead of copying it.
        input_.resize(stop);
        line.swap(input_);
    } else {
        line.assign(input_, line_start_, stop - line_start_);
        line_start_ = next;
    }
    if (line_start_ >= input_.size()) input_.clear(), line_start_ = 0;
    scanned_ = line_start_;
    return line;
}

void SystemConsole::read_more() {
    if (line_start_ > 0) {
        input_.erase(0, line_start_);
        scanned_ -= line_start_;
        line_start_ = 0;
    }
    const std::size_t have = input_.size();
    const std::size_t room = have > min_read ? have : min_read;
    input_.resize(have + room);
    const std::size_t got = platform::read_input(input_.data() + have, room);
    input_.resize(have + got);
    if (got == 0) input_ended_ = true;
}

}  // namespace zelvane
