// The descriptors a viewer must not inherit, where no single call closes them: listed before the
// fork and closed one by one in the child. Taken here whatever the system has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/posix/process.h"

namespace zelvane::platform {
namespace {

TEST(InheritedDescriptors, ListedBeforeTheForkAreAllClosedInTheChild) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Far beyond the others, as a descriptor of a long session may be.
    const int far = fcntl(ends[0], F_DUPFD, 1000);
    ASSERT_GE(far, 1000);
    const std::vector<int> listed = open_descriptors();
    for (const int fd : {ends[0], ends[1], far})
        EXPECT_NE(std::find(listed.begin(), listed.end(), fd), listed.end()) << fd << " is not listed";
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [](int fd) { return fd < 3; }))
        << "a standard stream is listed";
    const pid_t child = fork();
    if (child == 0) {
        close_descriptors(listed);
        for (int fd = 3; fd <= far; ++fd) {
            if (fcntl(fd, F_GETFD) != -1) _exit(1);
        }
        _exit(fcntl(0, F_GETFD) == -1 ? 2 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    for (const int fd : {ends[0], ends[1], far}) close(fd);
}

}  // namespace
}  // namespace zelvane::platform
