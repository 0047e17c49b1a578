// What the systems whose C library speaks for them share: POSIX systems, and the web build's
// emulation of one.
#include <cstring>

#include "platform/io.h"

namespace zelvane::platform {

const char* c_library_error_text(int error) noexcept { return std::strerror(error); }

}  // namespace zelvane::platform
