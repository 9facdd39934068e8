#pragma once
// The signal side of the real terminal. A handler may only make
// async-signal-safe calls (write, tcsetattr, signal, raise, sigprocmask,
// unlink), so the terminal prepares here beforehand everything the handlers
// need: the tty modes it found and the ones it runs with, and the bytes that
// take the terminal over and give it back.
//
// SIGHUP and SIGTERM mark the link as lost (lostBy) and wake the key wait,
// which returns the loss like a key: the program ends through its normal path
// and keeps what was typed. A SIGTERM after the loss is fatal; a SIGHUP after
// it changes nothing, since a hang-up reaches the program more than once.
// SIGINT, SIGQUIT and the crash signals are fatal at once: they remove a
// save's pending temporary file, give the terminal back and die by the same
// signal. SIGTSTP gives the terminal back while stopped and takes it again
// when continued; SIGCONT (after any stop) and SIGWINCH wake the key wait
// through the self-pipe, which then repaints.
//
// No curses here: the curses terminal fills the state.

#include <termios.h>

#include <csignal>
#include <cstddef>

struct SignalState {
    volatile sig_atomic_t active = 0;  // the terminal is ours and needs restoring
    volatile sig_atomic_t lostBy = 0;  // SIGHUP or SIGTERM, once one has come
    int inFd = 0, outFd = 1;
    int wakeRead = -1, wakeWrite = -1;  // self-pipe: resize and continue wake the key wait
    termios saved{};                    // as we found it
    termios program{};                  // as we run it
    char restore[512] = {};
    std::size_t restoreLen = 0;
    char start[256] = {};
    std::size_t startLen = 0;
};
extern SignalState signalState;

// Installs the handlers, keeping the previous ones for uninstallSignalHandlers.
// A sanitizer's or debugger's handler of a crash signal stays in place.
void installSignalHandlers();
void uninstallSignalHandlers();

// Ends the program by the signal, as if its handler had never been set: the
// parent sees 128 + signo. For the end of a run whose link was lost, once the
// terminal is given back.
[[noreturn]] void endBySignal(int signo);

// SIGTERM, SIGHUP, SIGINT and SIGQUIT: the signals that end the program,
// for holding them back around a step no handler may see half done.
sigset_t endingSignals();

// Writes all n bytes, going on after an interruption and giving up on an
// error. Async-signal-safe.
void writeAllOrGiveUp(int fd, const char* s, std::size_t n);
