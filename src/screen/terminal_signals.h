#pragma once
// The signal side of the real terminal. A handler may only make
// async-signal-safe calls (write, tcsetattr, sigaction, raise, sigprocmask,
// sigpending, unlink), so the terminal prepares here beforehand everything
// the handlers need: the tty modes it found and the ones it runs with, and the
// bytes that take the terminal over and give it back. The state itself is
// private to terminal_signals.cpp; these functions are the only way in.
//
// SIGHUP and SIGTERM mark the link as lost (linkLostSignal) and wake the key
// wait, which returns the loss like a key: the program ends through its
// normal path and keeps what was typed. A SIGTERM after the loss is fatal; a
// SIGHUP after it changes nothing, since a hang-up reaches the program more
// than once. Every other signal whose default action ends the process
// (SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, the crash signals, ...) is
// fatal at once: it removes a save's pending temporary file, gives the
// terminal back and dies by the same signal. SIGXFSZ is ignored, so a write
// past the file-size limit fails (EFBIG) like a full disk. SIGTSTP gives the
// terminal back while stopped; SIGCONT takes it again and, like SIGWINCH,
// wakes the key wait through the self-pipe, which then repaints.
//
// Each handler runs with every handled signal blocked, so none finds another
// half way; and the state a handler reads is set before the terminal is
// changed, so a signal at any instant of a take or a give-back finds the
// terminal as something to give back.
//
// No curses here: the curses terminal fills the state.

#include <termios.h>

#include <csignal>
#include <cstddef>
#include <string_view>

// The bytes that take the terminal over and give it back. Throws
// std::length_error when either does not fit the room the handlers have;
// nothing is prepared then.
void prepareTerminalBytes(std::string_view start, std::string_view restore);
// The tty's modes as found, and as the program runs it.
void prepareTerminalModes(const termios& saved, const termios& program);

// The program's modes and the start bytes; the terminal counts as taken from
// the first step.
void takeTerminal();
// The restore bytes and the saved modes; from the first step on, no
// continue after a stop takes the terminal again.
void giveTerminalBack();

// The signal the link was lost by (SIGHUP or SIGTERM), 0 while it holds.
int linkLostSignal();
// A new terminal starts with the link there.
void forgetLostLink();

// The descriptors the handlers use; -1: none (no terminal).
struct SignalDescriptors {
    int in = -1;    // the tty whose modes are set
    int out = -1;   // where the start and restore bytes go
    int wake = -1;  // the self-pipe's write end
};

// Installs the handlers, keeping the previous ones for uninstallSignalHandlers.
// A sanitizer's or debugger's handler of a crash signal stays in place, and a
// signal the caller left ignored stays ignored, except the ones the terminal
// has always handled (SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP, SIGCONT,
// SIGWINCH, SIGXFSZ).
void installSignalHandlers(SignalDescriptors fds = {});
// Puts the previous handlers back where the program's own are still
// installed (a handler someone put in place of one since stays), and forgets
// the descriptors.
void uninstallSignalHandlers();

// Ends the program by the signal, as if its handler had never been set: the
// parent sees 128 + signo. For the end of a run whose link was lost, once the
// terminal is given back.
[[noreturn]] void endBySignal(int signo);

// Writes all n bytes, going on after an interruption and giving up on an
// error. Async-signal-safe.
void writeAllOrGiveUp(int fd, const char* s, std::size_t n);

// The handlers, installed by install() and put back by the destructor.
class SignalHandlers {
  public:
    SignalHandlers() = default;
    ~SignalHandlers() {
        if (installed_) uninstallSignalHandlers();
    }
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;
    void install(SignalDescriptors fds) {
        installSignalHandlers(fds);
        installed_ = true;
    }

  private:
    bool installed_ = false;
};

// The terminal as the program holds it: taken by take(), given back by
// giveBack() or, at the latest, the destructor.
class TerminalHold {
  public:
    TerminalHold() = default;
    ~TerminalHold() { giveBack(); }
    TerminalHold(const TerminalHold&) = delete;
    TerminalHold& operator=(const TerminalHold&) = delete;
    void take() {
        taken_ = true;  // first: a step that throws half way still gives it back
        takeTerminal();
    }
    void giveBack() {
        if (!taken_) return;
        taken_ = false;
        giveTerminalBack();
    }
    bool taken() const { return taken_; }

  private:
    bool taken_ = false;
};

// For tests: the steps of takeTerminal and giveTerminalBack, with a hook
// called at each (nullptr: none). The hook may raise a signal, as one could
// arrive there, or throw, as a later step of the set-up could.
enum class TerminalStep { taking, modesSet, taken, givingBack, bytesSent, givenBack };
using TerminalStepHook = void (*)(TerminalStep step);
void setTerminalStepHook(TerminalStepHook hook);
