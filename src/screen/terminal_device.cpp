#include "screen/terminal_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

std::optional<TerminalDevice> TerminalDevice::find() {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        return TerminalDevice(STDIN_FILENO, STDOUT_FILENO, FileDescriptor());
    // No child inherits it, and opening it never makes it the process's own.
    FileDescriptor tty;
    do {
        tty.reset(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    } while (!tty.valid() && errno == EINTR);
    if (!tty.valid() || !::isatty(tty.get())) return std::nullopt;
    const int fd = tty.get();
    return TerminalDevice(fd, fd, std::move(tty));
}
