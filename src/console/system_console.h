#pragma once
// The program's own console: buffered standard input and output. It alone decides when output
// is written out; the platform layer beneath it only carries out. What is still buffered when the
// session ends is written by the session's last flush.

#include <cstddef>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/line_reader.h"
#include "layout/line_wrapper.h"
#include "platform/document.h"
#include "platform/io.h"
#include "platform/line_editor.h"
#include "platform/terminal.h"

namespace zelvane {

class SystemConsole final : public Console, private platform::DocumentConsole {
   public:
    // The title that heads a document where it is shown with one; empty for a name it has none for.
    using DocumentTitles = std::string_view (*)(std::string_view document);

    explicit SystemConsole(DocumentTitles titles);
    SystemConsole(const SystemConsole&) = delete;
    SystemConsole& operator=(const SystemConsole&) = delete;

    void clear_screen() override;
    void open_document(std::string_view name) override;
    void pause(int seconds) override;
    // Writes out all buffered output; throws SessionEnded when output is gone.
    void flush() override;

   protected:
    void write(std::string_view text) override;
    void write_unbroken(std::string_view text) override;
    std::optional<std::string> read_line(std::string_view prompt) override;

   private:
    void show_text(std::string_view text) override { write(text); }
    // Sends the first `bytes` of the buffered output to standard output.
    void send_to_output(std::size_t bytes);
    // Buffers `text`, wrapped by `wrapping` where the console wraps.
    using Wrapping = void (LineWrapper::*)(std::string_view, std::size_t, std::string&);
    void put(std::string_view text, Wrapping wrapping);
    // The cursor stands at the start of a line that no text of ours began.
    void line_started_afresh() noexcept override { wrapper_.line_started_afresh(); }

    // At a terminal, dumb or not, text is wrapped at words; through pipes and files it goes as it is.
    bool wraps() const noexcept { return terminal_ != platform::TerminalKind::none; }

    const DocumentTitles titles_;
    std::string output_;
    LineReader input_;
    const platform::TerminalKind terminal_;
    LineWrapper wrapper_;
    // Only a capable terminal has its lines edited.
    std::unique_ptr<platform::LineEditor> editor_;
};

}  // namespace zelvane
