#pragma once
// Signals held back for the life of a scope: one sent meanwhile acts as soon
// as the scope ends, with the mask as it was before.

#include <csignal>

class SignalsHeld {
  public:
    explicit SignalsHeld(const sigset_t& set) { sigprocmask(SIG_BLOCK, &set, &previous_); }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

// Every signal that can be held back. For a few steps that call nothing but
// the system, where no fault can arise: a crash signal sent by kill is held
// too, and acts once they are done.
inline sigset_t allSignals() {
    sigset_t all;
    sigfillset(&all);
    return all;
}
