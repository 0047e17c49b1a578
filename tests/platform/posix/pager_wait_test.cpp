// The wait for a pager where the program does not own the terminal (its input is no terminal, or
// the wake pipe could not be made): nothing else can tell of the pager's end, so the wait itself
// must return when it ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/terminal_owner.h"

namespace zelvane::platform {
namespace {

TEST(PagerWait, APagerThatEndsLaterIsWaitedForWithoutAnOwnerInCharge) {
    const pid_t pager = fork();
    ASSERT_GE(pager, 0);
    if (pager == 0) {
        // Still running when the wait begins, so that it cannot be seen ended at the first look.
        poll(nullptr, 0, 200);
        _exit(3);
    }
    const terminal_owner::PagerWait wait = terminal_owner::wait_for_pager(pager);
    EXPECT_FALSE(wait.running);
    ASSERT_TRUE(WIFEXITED(wait.end.status)) << "status " << wait.end.status;
    EXPECT_EQ(WEXITSTATUS(wait.end.status), 3);
    EXPECT_EQ(wait.end.ending_signal, 0);
}

}  // namespace
}  // namespace zelvane::platform
