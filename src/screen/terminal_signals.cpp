#include "screen/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "system/ending_signals.h"
#include "system/pending_file.h"

namespace {

// Everything a handler reads. Written by the program only before the
// handlers are installed, except the flags, which are set before the
// terminal changes and cleared after it is back.
struct SignalState {
    volatile sig_atomic_t wanted = 0;     // the program holds the terminal: a continue takes it
    volatile sig_atomic_t changed = 0;    // the terminal may differ from `saved`: give it back
    volatile sig_atomic_t lostBy = 0;     // SIGHUP or SIGTERM, once one has come
    volatile sig_atomic_t termTaken = 0;  // a pending SIGTERM already counted as the loss
    int inFd = -1, outFd = -1;
    int wakeWrite = -1;  // self-pipe: resize and continue wake the key wait
    termios saved{};     // as we found it
    termios program{};   // as we run it
    char restore[512] = {};
    std::size_t restoreLen = 0;
    char start[256] = {};
    std::size_t startLen = 0;
};
SignalState state;

TerminalStepHook stepHook = nullptr;

void step(TerminalStep s) {
    if (stepHook) stepHook(s);
}

// The signals the terminal has handled from the first: these are taken over
// even when the caller left them ignored.
bool alwaysHandled(int s) {
    switch (s) {
        case SIGTERM:
        case SIGHUP:
        case SIGINT:
        case SIGQUIT:
        case SIGTSTP:
        case SIGCONT:
        case SIGWINCH:
        case SIGXFSZ:
            return true;
        default:
            return false;
    }
}

struct sigaction previous[NSIG];
bool installed[NSIG] = {};
sigset_t handledSet;  // every handler's mask

void writeBytes(const char* s, std::size_t n) {
    writeAllOrGiveUp(state.outFd, s, n);
}

// The same steps as takeTerminal and giveTerminalBack, for a handler (no
// hook, and only when there is something to do).
void takeFromHandler() {
    state.changed = 1;
    tcsetattr(state.inFd, TCSADRAIN, &state.program);
    writeBytes(state.start, state.startLen);
}

void giveBackFromHandler() {
    if (!state.changed) return;
    writeBytes(state.restore, state.restoreLen);
    tcsetattr(state.inFd, TCSADRAIN, &state.saved);
    state.changed = 0;
}

void wake() {
    int saved = errno;
    if (state.wakeWrite >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(state.wakeWrite, &c, 1);
    }
    errno = saved;
}

void setDisposition(int signo, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(signo, &sa, nullptr);
}

void unblock(int signo) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// The signal's own action, at once: the default, unblocked. Called from
// handlers too, where a failure has nothing to fall back on.
void raiseWithDefault(int signo) {
    setDisposition(signo, SIG_DFL);
    unblock(signo);
    ::raise(signo);  // NOLINT(cert-err33-c): see above
}

bool setHandler(int signo, void (*handler)(int), struct sigaction* previousAction) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_mask = handledSet;
    sa.sa_flags = SA_RESTART;
    return sigaction(signo, &sa, previousAction) == 0;
}

extern "C" void onFatalSignal(int signo) {
    // A save cut short leaves no copy of the file (and its password) behind.
    removePendingFile();
    giveBackFromHandler();
    state.wanted = 0;
    raiseWithDefault(signo);
}

// The link went, or the program is asked to end: the key reader takes it
// from here. A SIGTERM that comes while the program is still ending is
// obeyed at once. A hang-up comes in copies (the kernel's, the shell's for
// its jobs, a service manager's after its SIGTERM) that say nothing new, so a
// later SIGHUP never cuts the draft short.
//
// A SIGTERM and a SIGHUP that arrive together (both pending, as when sent
// back to back to a process not running just then) are handed out SIGHUP
// first, whatever the order they were sent in, and each handler blocks the
// other: they count as one loss, by SIGTERM, as when a service manager sends
// its SIGTERM and then its SIGHUP.
extern "C" void onLinkSignal(int signo) {
    if (state.lostBy == 0) {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        if (signo == SIGHUP && sigismember(&pending, SIGTERM)) {
            state.termTaken = 1;
            signo = SIGTERM;
        }
        state.lostBy = signo;
        wake();
    } else if (signo == SIGTERM && state.termTaken) {
        state.termTaken = 0;
    } else if (signo != SIGHUP) {
        onFatalSignal(signo);
    }
}

extern "C" void onStop(int) {
    int saved = errno;
    giveBackFromHandler();
    raiseWithDefault(SIGTSTP);
    // Continued. SIGCONT, blocked while this runs, takes the terminal again
    // as soon as this returns; a stop the kernel dropped (an orphaned process
    // group) brings no SIGCONT, so the terminal is taken here.
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    setHandler(SIGTSTP, onStop, nullptr);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    if (!sigismember(&pending, SIGCONT) && state.wanted) takeFromHandler();
    wake();
    errno = saved;
}

extern "C" void onWakeSignal(int) {
    wake();
}

// Continued after any stop: the shell has set its own tty modes meanwhile,
// so the terminal is taken again before the repaint, unless the program has
// given it back.
extern "C" void onContinue(int) {
    int saved = errno;
    if (state.wanted) takeFromHandler();
    wake();
    errno = saved;
}

void (*handlerOf(SignalKind kind))(int) {
    switch (kind) {
        case SignalKind::link:
            return onLinkSignal;
        case SignalKind::fatal:
        case SignalKind::crash:
            return onFatalSignal;
        case SignalKind::stop:
            return onStop;
        case SignalKind::resume:
            return onContinue;
        case SignalKind::wake:
            return onWakeSignal;
        case SignalKind::ignore:
            return SIG_IGN;
        case SignalKind::none:
            break;
    }
    return SIG_DFL;
}

void copyBytes(char* to, std::size_t& len, std::string_view bytes) {
    std::memcpy(to, bytes.data(), bytes.size());
    len = bytes.size();
}

}  // namespace

void prepareTerminalBytes(std::string_view start, std::string_view restore) {
    // A sequence cut short would leave the terminal half given back.
    if (start.size() > sizeof state.start || restore.size() > sizeof state.restore)
        throw std::length_error("the terminal's start or restore sequence is too long (" +
                                std::to_string(start.size()) + " and " +
                                std::to_string(restore.size()) + " bytes)");
    copyBytes(state.start, state.startLen, start);
    copyBytes(state.restore, state.restoreLen, restore);
}

void prepareTerminalModes(const termios& saved, const termios& program) {
    state.saved = saved;
    state.program = program;
}

void takeTerminal() {
    state.wanted = 1;
    state.changed = 1;
    step(TerminalStep::taking);
    tcsetattr(state.inFd, TCSADRAIN, &state.program);
    step(TerminalStep::modesSet);
    writeBytes(state.start, state.startLen);
    step(TerminalStep::taken);
}

void giveTerminalBack() {
    state.wanted = 0;
    step(TerminalStep::givingBack);
    writeBytes(state.restore, state.restoreLen);
    step(TerminalStep::bytesSent);
    tcsetattr(state.inFd, TCSADRAIN, &state.saved);
    state.changed = 0;
    step(TerminalStep::givenBack);
}

int linkLostSignal() {
    return state.lostBy;
}

void forgetLostLink() {
    state.lostBy = 0;
    state.termTaken = 0;
}

void setTerminalStepHook(TerminalStepHook hook) {
    stepHook = hook;
}

void writeAllOrGiveUp(int fd, const char* s, std::size_t n) {
    if (fd < 0) return;
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

void endBySignal(int signo) {
    raiseWithDefault(signo);
    std::_Exit(128 + signo);
}

void installSignalHandlers(SignalDescriptors fds) {
    state.inFd = fds.in;
    state.outFd = fds.out;
    state.wakeWrite = fds.wake;
    sigemptyset(&handledSet);
    for (int s = 1; s < NSIG; ++s)
        if (signalKind(s) != SignalKind::none && signalKind(s) != SignalKind::ignore)
            sigaddset(&handledSet, s);

    for (int s = 1; s < NSIG; ++s) {
        const SignalKind kind = signalKind(s);
        if (kind == SignalKind::none || installed[s]) continue;
        if (!alwaysHandled(s)) {
            // Leave a sanitizer's or debugger's handler in place, and a
            // signal the caller chose to ignore ignored.
            struct sigaction current {};
            if (sigaction(s, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        }
        if (setHandler(s, handlerOf(kind), &previous[s])) installed[s] = true;
    }
}

void uninstallSignalHandlers() {
    for (int s = 1; s < NSIG; ++s) {
        if (!installed[s]) continue;
        installed[s] = false;
        // Only while the program's own handler is still there: whoever has put
        // one of theirs in its place since keeps it.
        struct sigaction current {};
        if (sigaction(s, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
            current.sa_handler == handlerOf(signalKind(s)))
            sigaction(s, &previous[s], nullptr);
    }
    state.inFd = state.outFd = state.wakeWrite = -1;
}
