#include "console/session_end.h"

#include <string_view>

#include "platform/io.h"

namespace zelvane {
namespace {

// The program's words for each fault; the system's description of the error follows them.
std::string_view end_message(EndReason reason) noexcept {
    switch (reason) {
        case EndReason::input_ended: return {};
        case EndReason::input_failed: return "zelvane: cannot read input: ";
        case EndReason::output_failed: return "zelvane: cannot write output: ";
        case EndReason::out_of_memory: return "zelvane: out of memory";
    }
    return {};
}

// A message put together in place, cut to fit: it is written as one piece, so that it stays one
// line among whatever else reaches standard error.
class FixedLine {
   public:
    void append(std::string_view text) noexcept {
        const std::size_t room = sizeof text_ - 1 - size_;
        text = text.substr(0, room);
        for (const char c : text) text_[size_++] = c;
    }
    void end() noexcept { text_[size_++] = '\n'; }
    [[nodiscard]] std::string_view text() const noexcept { return {text_, size_}; }

   private:
    char text_[256]{};
    std::size_t size_ = 0;
};

}  // namespace

void report_end(const SessionEnded& end) noexcept {
    if (end.reason == EndReason::input_ended) return;
    FixedLine line;
    line.append(end_message(end.reason));
    if (end.reason != EndReason::out_of_memory) line.append(platform::error_text(end.error));
    line.end();
    platform::write_error(line.text());
}

int exit_status(const SessionEnded& end) noexcept { return end.reason == EndReason::input_ended ? 0 : 1; }

int answer_on_standard_streams(int status, std::string_view output, std::string_view error) {
    if (!error.empty()) platform::write_error(error);
    try {
        if (!output.empty()) platform::write_output(output);
    } catch (const SessionEnded& end) {
        report_end(end);
        return exit_status(end);
    }
    return status;
}

}  // namespace zelvane
