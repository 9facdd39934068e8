#include "system/ending_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

// Whether the signal's default action ends a process: raised in a child with
// the default in place, unblocked.
bool defaultEnds(int signo) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // the crash signals would dump one
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(signo, &dfl, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signo);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        (void)raise(signo);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, WUNTRACED) != child) {
    }
    if (WIFSTOPPED(status)) {  // a stop signal: continued, then told to go
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signo;
}

// Every signal that would end the program by its default is one the program
// has a kind for, so that no such signal ever leaves the terminal raw; and a
// signal it takes as not handled is one whose default leaves it running.
TEST(EndingSignals, EverySignalThatWouldEndTheProgramHasItsKind) {
    for (int s = 1; s < NSIG; ++s) {
        if (s == SIGKILL || s == SIGSTOP) continue;  // no handler can see these
        SCOPED_TRACE(std::string("signal ") + std::to_string(s) + " " + strsignal(s));
        const SignalKind kind = signalKind(s);
        if (kind == SignalKind::stop || kind == SignalKind::resume || kind == SignalKind::wake)
            continue;
        EXPECT_EQ(kind != SignalKind::none, defaultEnds(s));
    }
    EXPECT_EQ(signalKind(SIGTSTP), SignalKind::stop);
    EXPECT_EQ(signalKind(SIGCONT), SignalKind::resume);
    EXPECT_EQ(signalKind(SIGWINCH), SignalKind::wake);
    EXPECT_EQ(signalKind(SIGXFSZ), SignalKind::ignore);
}

// Held back around a step no handler may see half done: the link's loss and
// the fatal signals, never a crash signal (blocking one is undefined) nor
// one that does not end the program.
TEST(EndingSignals, AreTheLinksAndTheFatalOnes) {
    const sigset_t set = endingSignals();
    for (int s = 1; s < NSIG; ++s) {
        const SignalKind kind = signalKind(s);
        EXPECT_EQ(sigismember(&set, s) == 1, kind == SignalKind::link || kind == SignalKind::fatal)
            << "signal " << s;
    }
    for (int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGPIPE, SIGRTMIN})
        EXPECT_EQ(sigismember(&set, s), 1) << s;
    for (int s : {SIGSEGV, SIGABRT, SIGCHLD, SIGWINCH, SIGTSTP, SIGXFSZ})
        EXPECT_EQ(sigismember(&set, s), 0) << s;
}

}  // namespace
