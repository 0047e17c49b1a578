/*
 * Looks up and reads files through plain POSIX calls, reporting failure in the returned value
 * instead of throwing an error of its own. Both public readers share one loop and differ only in
 * what a failed read leaves: contents_of keeps the bytes that arrived, read_whole discards them.
 */
#include "platform/posix/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelvane::platform {

FileKind file_kind(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return FileKind::nothing;
    if (S_ISREG(info.st_mode)) return FileKind::regular;
    return S_ISDIR(info.st_mode) ? FileKind::folder : FileKind::other;
}

namespace {

// Reads up to `limit` bytes of `path` into `text`; false where it cannot be opened or a read fails.
bool read_into(std::string& text, const std::string& path, std::size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16 * 1024];
    bool read_all = true;
    while (text.size() < limit) {
        // Never asks for more than is still allowed: with a limit of 20000, full reads take 16384
        // bytes and then 3616.
        const std::size_t want = limit - text.size() < sizeof buffer ? limit - text.size() : sizeof buffer;
        const ssize_t got = read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes is the end of the file and counts as success; only a negative result marks
        // the read as failed.
        read_all = got >= 0;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return read_all;
}

}  // namespace

std::string contents_of(const std::string& path, std::size_t limit) {
    std::string text;
    read_into(text, path, limit);
    return text;
}

std::optional<std::string> read_whole(const std::string& path, std::size_t limit) {
    std::string text;
    if (!read_into(text, path, limit)) return std::nullopt;
    return text;
}

std::string working_folder() {
    std::string folder(256, '\0');
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) return {};
        // ERANGE means the path did not fit, so the buffer doubles, 256 to 512 and so on.
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder;
}

std::string full_path(const std::string& name) {
    if (name.starts_with('/')) return name;
    const std::string folder = working_folder();
    if (folder.empty()) return name;
    // In the root folder "/" already ends in a slash, so `a` becomes `/a`, not `//a`.
    return folder + (folder.ends_with('/') ? "" : "/") + name;
}

}  // namespace zelvane::platform
