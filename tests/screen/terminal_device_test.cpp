// Which terminal the program takes, each case in a child process of its own
// session, so its standard descriptors and controlling terminal are the
// test's to arrange.
#include "screen/terminal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <utility>

namespace {

enum class Std { terminal, nullDevice, closed };

// Runs `find` in a child whose standard input and output are as asked, with
// a pseudo-terminal as its controlling terminal unless `noTerminal`. The
// child's exit status says what was wrong: 0 when `check` holds.
template <class Check>
int inChild(Std in, Std out, bool noTerminal, Check check) {
    const pid_t child = ::fork();
    if (child != 0) {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    if (::setsid() < 0) ::_exit(90);
    int tty = -1;
    if (!noTerminal) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ::_exit(91);
        tty = ::open(::ptsname(master), O_RDWR);
        if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(92);
    }
    const int null = ::open("/dev/null", O_RDWR);
    for (const auto& [fd, how] : {std::pair{STDIN_FILENO, in}, std::pair{STDOUT_FILENO, out}}) {
        if (how == Std::closed)
            ::close(fd);
        else
            ::dup2(how == Std::terminal && tty >= 0 ? tty : null, fd);
    }
    ::dup2(null, STDERR_FILENO);
    ::_exit(check(TerminalDevice::find()));
}

}  // namespace

TEST(TerminalDevice, BothStandardDescriptorsATerminalAreUsedAsTheyAre) {
    EXPECT_EQ(inChild(Std::terminal, Std::terminal, false,
                      [](const std::optional<TerminalDevice>& d) {
                          if (!d) return 1;
                          if (d->in() != STDIN_FILENO || d->out() != STDOUT_FILENO) return 2;
                          return d->controlling() ? 3 : 0;
                      }),
              0);
}

// `brelta FILE > out`, `< /dev/null`: the screen goes to the controlling
// terminal, and standard output stays where it points.
TEST(TerminalDevice, RedirectedInputOrOutputTakesTheControllingTerminal) {
    for (const auto& [in, out] :
         {std::pair{Std::terminal, Std::nullDevice}, std::pair{Std::nullDevice, Std::terminal},
          std::pair{Std::nullDevice, Std::nullDevice}}) {
        EXPECT_EQ(inChild(in, out, false,
                          [](const std::optional<TerminalDevice>& d) {
                              if (!d) return 1;
                              if (!d->controlling() || d->in() != d->out()) return 2;
                              return d->in() <= STDERR_FILENO || !::isatty(d->in()) ? 3 : 0;
                          }),
                  0)
            << static_cast<int>(in) << " " << static_cast<int>(out);
    }
}

// A closed standard output gets /dev/null, so the terminal opened never
// takes its number and the lines meant for it never reach the screen.
TEST(TerminalDevice, AClosedStandardOutputIsNeverTheTerminal) {
    EXPECT_EQ(inChild(Std::terminal, Std::closed, false,
                      [](const std::optional<TerminalDevice>& d) {
                          if (!d) return 1;
                          if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) return 2;
                          if (::isatty(STDOUT_FILENO)) return 3;
                          return d->out() == STDOUT_FILENO ? 4 : 0;
                      }),
              0);
}

TEST(TerminalDevice, NoControllingTerminalIsNone) {
    EXPECT_EQ(inChild(Std::nullDevice, Std::nullDevice, true,
                      [](const std::optional<TerminalDevice>& d) { return d ? 1 : 0; }),
              0);
}
