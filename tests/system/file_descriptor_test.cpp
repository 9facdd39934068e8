#include "system/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

bool isOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

// One owner at a time: the descriptor closes when its last holder goes, a
// move hands it on, and release gives it up unclosed.
TEST(FileDescriptor, ClosesOnceWhenItsLastHolderGoes) {
    int raw = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        FileDescriptor first(raw);
        FileDescriptor second(std::move(first));
        // NOLINTNEXTLINE(bugprone-use-after-move,clang-analyzer-cplusplus.Move): on purpose
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), raw);
        FileDescriptor third;
        third = std::move(second);
        EXPECT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw));

    raw = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        FileDescriptor held(raw);
        EXPECT_EQ(held.release(), raw);
    }
    EXPECT_TRUE(isOpen(raw));
    FileDescriptor again(raw);
    again.reset();
    EXPECT_FALSE(isOpen(raw));
}

// close() says what closing said: 0, or the error (here EBADF, the
// descriptor closed behind its back), and closes nothing twice.
TEST(FileDescriptor, CloseReportsTheError) {
    const int raw = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    FileDescriptor fd(raw);
    ::close(raw);
    EXPECT_EQ(fd.close(), EBADF);
    EXPECT_FALSE(fd.valid());
    EXPECT_EQ(fd.close(), 0);
}

}  // namespace
