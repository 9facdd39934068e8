#include "screen/terminal_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// A standard descriptor the caller closed gets /dev/null, so the terminal
// opened below never takes its number and the lines meant for standard
// output never land on the screen.
void fillClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

}  // namespace

std::optional<TerminalDevice> TerminalDevice::find() {
    fillClosedStandardDescriptors();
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
