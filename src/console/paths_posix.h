#pragma once
// Files in the working folder on POSIX systems, for the documents shown at the terminal and the
// full paths that a Windows viewer under WSL is given.

#include <string>

namespace zelvane::platform {

// The full path of the file `name` in the working folder; `name` itself where the folder is
// unknown. Made without std::filesystem, whose locale machinery would slow every start.
std::string full_path(const std::string& name);
// Whether `path` names a file, not a folder or nothing.
bool is_regular_file(const std::string& path);

}  // namespace zelvane::platform
