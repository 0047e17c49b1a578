// A stand-in for the desktop's opener that lingers a while, as real viewers do, and records what
// it inherited: one file per start, in the folder named by VIEWER_LOG_DIR, listing its open
// descriptors and where they lead, and whether it leads a session of its own.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* log_dir = std::getenv("VIEWER_LOG_DIR");
    if (!log_dir || argc != 2) return 2;
    std::string record = std::string("opened ") + argv[1] + "\n";
    record += getsid(0) == getpid() ? "own session\n" : "shared session\n";
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return 2;
    while (const dirent* entry = readdir(fds)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == dirfd(fds)) continue;
        char target[PATH_MAX];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // A descriptor closed meanwhile has no target: said so, rather than left blank.
        const ssize_t length = readlink(link.c_str(), target, sizeof target);
        const std::string leads_to = length < 0 ? std::string("(unreadable)") : std::string(target, length);
        record += std::string("fd ") + entry->d_name + " " + leads_to + "\n";
    }
    closedir(fds);
    const std::string path = std::string(log_dir) + "/" + std::to_string(getpid());
    if (FILE* out = std::fopen(path.c_str(), "w")) {
        std::fputs(record.c_str(), out);
        std::fclose(out);
    }
    usleep(300'000);
    return 0;
}
