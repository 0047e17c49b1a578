#pragma once
// Splits a byte stream into lines. A line ends at a line feed, and a carriage return right before
// it is dropped; a last line without a line feed still counts. Lines of any length are read whole.

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zelvane {

class LineReader {
   public:
    // Reads up to the given number of bytes into the buffer; 0 at end of input.
    using Source = std::function<std::size_t(char*, std::size_t)>;

    // `before_wait` runs whenever no complete line is buffered and the source must be read.
    LineReader(Source source, std::function<void()> before_wait)
        : source_(std::move(source)), before_wait_(std::move(before_wait)) {}

    // The next line, or nothing once input has ended.
    std::optional<std::string> next_line();

    // Whether the line last taken ended at a line feed, rather than with the input.
    [[nodiscard]] bool last_line_had_line_feed() const noexcept { return last_line_had_line_feed_; }

    // Bytes held for input. A buffer grown for one long line is given back once that line is
    // taken and nothing follows it, so that the rest of the session does not keep it.
    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }

   private:
    std::string take_line(std::size_t end);
    void read_more();

    Source source_;
    std::function<void()> before_wait_;
    // Grown with realloc: nothing is zero-filled, the C library may extend the block or move its
    // pages instead of copying them, and room not yet read into costs no memory.
    std::unique_ptr<char, decltype(&std::free)> data_{nullptr, &std::free};
    std::size_t capacity_ = 0;
    std::size_t start_ = 0;    // where the next line begins
    std::size_t scanned_ = 0;  // no line feed between start_ and here
    std::size_t end_ = 0;      // end of the bytes read
    bool ended_ = false;
    bool last_line_had_line_feed_ = true;
};

}  // namespace zelvane
