#include "console/line_reader.h"

#include <cstring>
#include <new>

namespace zelvane {
namespace {

constexpr std::size_t min_read = 32 * 1024;
// A buffer grown past this for one long line is given back once that line is taken.
constexpr std::size_t kept_capacity = 1024 * 1024;

}  // namespace

std::optional<std::string> LineReader::next_line() {
    for (;;) {
        const char* base = data_.get();
        const void* found = base ? std::memchr(base + scanned_, '\n', end_ - scanned_) : nullptr;
        if (found) return take_line(static_cast<std::size_t>(static_cast<const char*>(found) - base));
        scanned_ = end_;
        if (ended_) {
            if (start_ == end_) return std::nullopt;
            return take_line(end_);
        }
        before_wait_();
        read_more();
    }
}

// Takes the line from start_ up to `end`, a line feed or the end of the last line.
std::string LineReader::take_line(std::size_t end) {
    const bool at_line_feed = end < end_;
    last_line_had_line_feed_ = at_line_feed;
    std::size_t stop = end;
    if (at_line_feed && stop > start_ && data_.get()[stop - 1] == '\r') --stop;
    std::string line(data_.get() + start_, stop - start_);
    start_ = at_line_feed ? end + 1 : end;
    if (start_ == end_) {
        start_ = end_ = 0;
        if (capacity_ > kept_capacity) data_.reset(), capacity_ = 0;
    }
    scanned_ = start_;
    return line;
}

void LineReader::read_more() {
    if (start_ > 0) {
        std::memmove(data_.get(), data_.get() + start_, end_ - start_);
        end_ -= start_;
        scanned_ -= start_;
        start_ = 0;
    }
    if (end_ == capacity_) {
        const std::size_t grown = capacity_ < min_read ? min_read : capacity_ * 2;
        char* moved = static_cast<char*>(std::realloc(data_.get(), grown));
        if (!moved) throw std::bad_alloc();
        (void)data_.release();  // realloc has taken the old block over
        data_.reset(moved);
        capacity_ = grown;
    }
    const std::size_t got = source_(data_.get() + end_, capacity_ - end_);
    end_ += got;
    if (got == 0) ended_ = true;
}

}  // namespace zelvane
