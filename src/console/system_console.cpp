#include "console/system_console.h"

#include "platform/document.h"
#include "platform/io.h"
#include "platform/line_editor.h"
#include "platform/start.h"
#include "platform/terminal.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace zelvane {
namespace {

// Output waits in the buffer until the program is about to wait, or there is this much of it.
constexpr std::size_t output_batch = 32 * 1024;

// A line typed at a terminal with each tab made the spaces that Tab gives in the line editor, so
// that Tab indents alike wherever a person types.
std::string tabs_as_spaces(std::string_view line) {
    std::string spaced;
    int column = 0;
    for (std::size_t at = 0; at < line.size();) {
        const utf8::Decoded d = utf8::decode(line, at);
        if (d.code == U'\t') {
            const int spaces = unicode::spaces_to_tab_stop(column);
            spaced.append(static_cast<std::size_t>(spaces), ' ');
            column += spaces;
        } else {
            spaced.append(line.substr(at, d.size));
            column += unicode::columns(d.code);
        }
        at += d.size;
    }
    return spaced;
}

}  // namespace

SystemConsole::SystemConsole(DocumentTitles titles)
    : titles_(titles),
      input_(platform::read_input, [this] { flush(); }),
      terminal_(platform::terminal_kind()),
      editor_(terminal_ == platform::TerminalKind::capable ? platform::open_line_editor() : nullptr) {
    platform::prepare_console();
}

void SystemConsole::flush() {
    if (wraps()) wrapper_.finish(platform::line_width(), output_);
    send_to_output(output_.size());
}

void SystemConsole::send_to_output(std::size_t bytes) {
    if (bytes == 0) return;
    platform::write_output(std::string_view(output_).substr(0, bytes));
    output_.erase(0, bytes);
}

void SystemConsole::write(std::string_view text) { put(text, &LineWrapper::put); }

void SystemConsole::write_unbroken(std::string_view text) { put(text, &LineWrapper::put_unbroken); }

void SystemConsole::put(std::string_view text, Wrapping wrapping) {
    if (wraps())
        (wrapper_.*wrapping)(text, platform::line_width(), output_);
    else
        output_.append(text);
    // A batch ends on a character boundary, for consoles that convert what they are given.
    if (output_.size() >= output_batch) send_to_output(utf8::complete_prefix(output_));
}

void SystemConsole::clear_screen() {
    // Such a terminal cannot be cleared; a line break at least sets the next text apart.
    if (terminal_ == platform::TerminalKind::dumb) return write("\n");
    const platform::ScreenClearing& clearing = platform::screen_clearing;
    // A sequence travels with the output and costs no write of its own, and is no text to wrap.
    if (!clearing.run_command) {
        if (wraps()) wrapper_.finish(platform::line_width(), output_);
        output_.append(clearing.sequence);
        return line_started_afresh();
    }
    // The command writes to the console itself: what was said before it must be out first.
    flush();
    clearing.run_command();
    line_started_afresh();
}

void SystemConsole::open_document(std::string_view name) {
    platform::show_document({std::string(name), titles_(name)}, *this);
}

void SystemConsole::pause(int seconds) {
    flush();
    platform::sleep_seconds(seconds);
    // Nothing was asked during the pause, so nothing typed then is an answer.
    platform::discard_typed_ahead_input();
    if (editor_) editor_->drop_typed_ahead();
}

std::optional<std::string> SystemConsole::read_line(std::string_view prompt) {
    std::optional<std::string> line;
    if (editor_) {
        // The editor draws the prompt's last line itself, so that it can draw it again.
        const std::size_t last_line = prompt.rfind('\n') + 1;  // 0 where there is no line break
        write(prompt.substr(0, last_line));
        flush();
        line = editor_->read_line(prompt.substr(last_line));
    } else {
        write(prompt);
        line = input_.next_line();
        if (line && terminal_ != platform::TerminalKind::none) {
            if (line->find('\t') != std::string::npos) line = tabs_as_spaces(*line);
            // Ended by Ctrl-D rather than Enter, the line left the cursor after it.
            if (!input_.last_line_had_line_feed()) write("\n");
        }
    }
    // The line typed ended with Enter, which took the cursor to the start of the next line.
    line_started_afresh();
    return line;
}

}  // namespace zelvane
