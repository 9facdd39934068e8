#pragma once
// What each signal does to this program, and so which of them end it: the
// one table the terminal's handlers and the saves that hold signals back
// both read.

#include <csignal>

enum class SignalKind {
    none,    // not handled: its default, which does not end the process
    link,    // SIGHUP, SIGTERM: the link is lost, what was typed is kept
    fatal,   // ends the program at once (SIGINT, SIGQUIT, SIGUSR1, the real-time signals, ...)
    crash,   // a fault of the program itself (SIGSEGV, SIGBUS, SIGABRT, SIGSYS, ...)
    stop,    // SIGTSTP
    resume,  // SIGCONT
    wake,    // SIGWINCH
    ignore,  // SIGXFSZ: a write past the size limit fails instead
};

SignalKind signalKind(int signo);

// The signals whose handler ends the program at once or by the link's loss,
// the crash signals left out (blocking those is undefined): for holding them
// back around a step no handler may see half done.
sigset_t endingSignals();
