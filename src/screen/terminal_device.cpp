#include "screen/terminal_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

std::optional<TerminalDevice> TerminalDevice::find() {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        return TerminalDevice(STDIN_FILENO, STDOUT_FILENO, -1);
    // No child inherits it, and opening it never makes it the process's own.
    int fd = -1;
    do {
        fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    if (!::isatty(fd)) {
        ::close(fd);
        return std::nullopt;
    }
    return TerminalDevice(fd, fd, fd);
}

TerminalDevice::TerminalDevice(TerminalDevice&& other) noexcept
    : in_(other.in_), out_(other.out_), owned_(std::exchange(other.owned_, -1)) {}

TerminalDevice::~TerminalDevice() {
    if (owned_ >= 0) ::close(owned_);
}
