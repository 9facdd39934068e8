#pragma once
// An open file descriptor that closes itself: a step that throws or returns
// early never leaks one. Moving it hands the descriptor on.

#include <unistd.h>

#include <cerrno>
#include <utility>

class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int release() noexcept { return std::exchange(fd_, -1); }

    // Closes the one held, if any, and holds fd instead.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

    // Closes it now: 0, or the error of the close, which for a file just
    // written may be the first word of a failed write.
    int close() noexcept {
        if (fd_ < 0) return 0;
        const int error = ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
        return error;
    }

  private:
    int fd_ = -1;
};
