#include "screen/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "screen/pending_file.h"

SignalState signalState;

namespace {

SignalState& sig = signalState;

constexpr int linkSignals[] = {SIGTERM, SIGHUP};
constexpr int fatalSignals[] = {SIGINT, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int allSignals[] = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV,  SIGBUS,
                              SIGFPE,  SIGILL, SIGABRT, SIGTSTP, SIGWINCH, SIGCONT};
struct sigaction previous[std::size(allSignals)];
bool installed[std::size(allSignals)] = {};

void restoreFromSignal() {
    if (!sig.active) return;
    writeAllOrGiveUp(sig.outFd, sig.restore, sig.restoreLen);
    tcsetattr(sig.inFd, TCSADRAIN, &sig.saved);
}

void wake() {
    int saved = errno;
    if (sig.wakeWrite >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(sig.wakeWrite, &c, 1);
    }
    errno = saved;
}

// The signal's own action, at once: the default, unblocked.
void raiseWithDefault(int signo) {
    std::signal(signo, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signo);
}

bool setHandler(int signo, void (*handler)(int), struct sigaction* previousAction) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return sigaction(signo, &sa, previousAction) == 0;
}

extern "C" void onFatalSignal(int signo) {
    // A save cut short leaves no copy of the file (and its password) behind.
    removePendingFile();
    restoreFromSignal();
    sig.active = 0;
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

// The link went, or the program is asked to end: the key reader takes it
// from here. A SIGTERM that comes while the program is still ending is
// obeyed at once. A hang-up comes in copies (the kernel's, the shell's for
// its jobs, a service manager's after its SIGTERM) that say nothing new, so a
// later SIGHUP never cuts the draft short.
extern "C" void onLinkSignal(int signo) {
    if (sig.lostBy == 0) {
        sig.lostBy = signo;
        wake();
    } else if (signo != SIGHUP) {
        onFatalSignal(signo);
    }
}

extern "C" void onStop(int) {
    int saved = errno;
    bool ours = sig.active;
    restoreFromSignal();
    sig.active = 0;
    raiseWithDefault(SIGTSTP);
    // Continued: take the terminal again; the key wait repaints everything.
    setHandler(SIGTSTP, onStop, nullptr);
    if (ours) {
        tcsetattr(sig.inFd, TCSADRAIN, &sig.program);
        writeAllOrGiveUp(sig.outFd, sig.start, sig.startLen);
        sig.active = 1;
    }
    wake();
    errno = saved;
}

extern "C" void onWakeSignal(int) {
    wake();
}

// Continued after a stop that did not pass through onStop (SIGSTOP, a
// debugger): the shell has set its own tty modes meanwhile, so the terminal
// is taken again before the repaint.
extern "C" void onContinue(int) {
    int saved = errno;
    if (sig.active) {
        tcsetattr(sig.inFd, TCSADRAIN, &sig.program);
        writeAllOrGiveUp(sig.outFd, sig.start, sig.startLen);
    }
    wake();
    errno = saved;
}

void install(std::size_t i, void (*handler)(int)) {
    if (setHandler(allSignals[i], handler, &previous[i])) installed[i] = true;
}

}  // namespace

void writeAllOrGiveUp(int fd, const char* s, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : linkSignals) sigaddset(&set, s);
    for (int s : fatalSignals) sigaddset(&set, s);
    return set;
}

void endBySignal(int signo) {
    raiseWithDefault(signo);
    std::_Exit(128 + signo);
}

void installSignalHandlers() {
    for (std::size_t i = 0; i < std::size(allSignals); ++i) {
        int s = allSignals[i];
        bool crash = std::find(std::begin(crashSignals), std::end(crashSignals), s) !=
                     std::end(crashSignals);
        if (crash) {
            // Leave a sanitizer's or debugger's handler in place.
            struct sigaction current {};
            sigaction(s, nullptr, &current);
            if (current.sa_handler != SIG_DFL) continue;
        }
        bool fatal = crash || std::find(std::begin(fatalSignals), std::end(fatalSignals), s) !=
                                  std::end(fatalSignals);
        bool link =
            std::find(std::begin(linkSignals), std::end(linkSignals), s) != std::end(linkSignals);
        install(i, link           ? onLinkSignal
                   : fatal        ? onFatalSignal
                   : s == SIGTSTP ? onStop
                   : s == SIGCONT ? onContinue
                                  : onWakeSignal);
    }
}

void uninstallSignalHandlers() {
    for (std::size_t i = 0; i < std::size(allSignals); ++i) {
        if (installed[i]) sigaction(allSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}
