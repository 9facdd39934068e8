#include "system/ending_signals.h"

SignalKind signalKind(int s) {
    switch (s) {
        case SIGTERM:
        case SIGHUP:
            return SignalKind::link;
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGABRT:
        case SIGTRAP:
        case SIGSYS:
            return SignalKind::crash;
        case SIGINT:
        case SIGQUIT:
        case SIGUSR1:
        case SIGUSR2:
        case SIGPIPE:
        case SIGALRM:
        case SIGXCPU:
        case SIGVTALRM:
        case SIGPROF:
#ifdef SIGPOLL
        case SIGPOLL:
#endif
#ifdef SIGPWR
        case SIGPWR:
#endif
#ifdef SIGSTKFLT
        case SIGSTKFLT:
#endif
            return SignalKind::fatal;
        case SIGXFSZ:
            return SignalKind::ignore;
        case SIGTSTP:
            return SignalKind::stop;
        case SIGCONT:
            return SignalKind::resume;
        case SIGWINCH:
            return SignalKind::wake;
        default:
            break;
    }
    // The real-time signals end the process too, unless handled.
    if (s >= SIGRTMIN && s <= SIGRTMAX) return SignalKind::fatal;
    return SignalKind::none;
}

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s = 1; s < NSIG; ++s) {
        const SignalKind kind = signalKind(s);
        if (kind == SignalKind::link || kind == SignalKind::fatal) sigaddset(&set, s);
    }
    return set;
}
