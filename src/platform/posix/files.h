#pragma once
// Files on POSIX systems: what a path names, a file's bytes, and the full path of a name in the
// working folder, for the documents shown at the terminal, the terminal descriptions and the
// programs found on PATH. Made without std::filesystem and the C++ file streams, whose locale
// machinery would slow every start.

#include <cstddef>
#include <optional>
#include <string>

namespace zelvane::platform {

enum class FileKind { nothing, regular, folder, other };
// What `path` names, following links; `nothing` where it cannot be looked at.
FileKind file_kind(const std::string& path);

// The first `limit` bytes of the file at `path` (all of them by default); as many as could be
// read, and nothing where it cannot be opened.
std::string contents_of(const std::string& path, std::size_t limit = std::string::npos);

// The same, where every read succeeded; nothing where the file cannot be opened or read.
std::optional<std::string> read_whole(const std::string& path, std::size_t limit);

// The working folder's full path; empty where it cannot be told (removed, or not readable).
std::string working_folder();

// The full path of the file `name` in the working folder; `name` itself where the folder is
// unknown.
std::string full_path(const std::string& name);

}  // namespace zelvane::platform
