#pragma once
// The program's own console: buffered standard input and output.

#include <cstddef>
#include <string>

#include "console/console.h"

namespace zelvane {

class SystemConsole final : public Console {
   public:
    SystemConsole() = default;
    SystemConsole(const SystemConsole&) = delete;
    SystemConsole& operator=(const SystemConsole&) = delete;
    ~SystemConsole() override;

    void clear_screen() override;
    void open_document(std::string_view name) override;
    void pause(int seconds) override;
    void write(std::string_view text) override;
    std::optional<std::string> read_line() override;

    // Writes out all buffered output; throws SessionEnded when output is gone.
    void flush();

   private:
    // Writes out the first `bytes` of the buffered output.
    void write_out(std::size_t bytes);
    std::optional<std::string> take_line(std::size_t end);
    void read_more();

    std::string output_;
    bool output_gone_ = false;
    std::string input_;
    std::size_t line_start_ = 0;  // where the next line begins in input_
    std::size_t scanned_ = 0;     // input_ holds no line feed between line_start_ and here
    bool input_ended_ = false;
};

}  // namespace zelvane
