// Reading standard input and writing standard output and error on POSIX systems.
#include "platform/io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace zelvane::platform {
namespace {

// Whether a read or write that failed with errno may be made again: after a signal at once, and
// on a descriptor left non-blocking by another program once it is ready. Keeps errno otherwise.
bool worth_retrying(int fd, short ready_for) noexcept {
    if (errno == EINTR) return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd waiting{fd, ready_for, 0};
    while (poll(&waiting, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Writes all of `bytes` to `fd`; 0, or the error number of the write that failed.
int write_all(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (worth_retrying(fd, POLLOUT)) continue;
            return errno;
        }
        // A write of nothing, for a request of more, would otherwise be retried for ever.
        if (put == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

}  // namespace

std::size_t read_input(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = read(0, buffer, capacity);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (!worth_retrying(0, POLLIN)) throw SessionEnded{EndReason::input_failed, errno};
    }
}

void write_output(std::string_view bytes) {
    const int error = write_all(1, bytes);
    if (error != 0) throw SessionEnded{EndReason::output_failed, error};
}

void write_error(std::string_view text) noexcept { (void)write_all(2, text); }

const char* error_text(int error) noexcept { return c_library_error_text(error); }

}  // namespace zelvane::platform
