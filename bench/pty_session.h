// A program running in a pseudo-terminal, seen from the terminal's side: we send the
// bytes a keyboard would and count every byte the program writes back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

struct PtySize {
    int rows = 25;
    int cols = 80;
};

// What one read burst brought: the bytes, and when the last of them arrived.
struct Burst {
    std::size_t bytes = 0;
    Clock::time_point lastByte{};
    bool exited = false;  // the program closed the terminal (ended) during the burst
};

struct ExitInfo {
    int status = 0;       // as wait4 gives it
    long maxRssKiB = 0;   // the child's peak resident set
    bool killed = false;  // it had to be ended with a signal
};

class PtySession {
  public:
    // Starts argv[0] (looked up in PATH) with the current environment plus `env`
    // ("NAME=value"; an empty value "NAME=" removes the variable).
    PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               PtySize size = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void send(std::string_view bytes);

    // Reads until `quiet` has passed without a byte. Waits up to `firstByte` for the
    // first one; a program that says nothing in that time gives an empty burst.
    Burst readBurst(Millis quiet, Millis firstByte);

    // Reads bursts until `marker` shows in the text of the output (escape sequences
    // left out) and the output has gone quiet, the program ends, or `limit` passes.
    // Returns the bytes of all those bursts; `found` tells whether the marker came.
    Burst readScreen(std::string_view marker, Millis quiet, Millis limit, bool& found);

    // Sends each key with a pause for the program's answer, then waits for the
    // program to end; ends it with SIGTERM, then SIGKILL, when it does not.
    ExitInfo finish(const std::vector<std::string>& quitKeys, Millis quiet, Millis grace);

    Clock::time_point started() const { return started_; }
    const std::string& output() const { return output_; }
    bool exited() const { return closed_; }

  private:
    void answerCursorQueries(std::size_t from);
    bool waitReadable(Millis timeout);
    std::size_t drain();
    ExitInfo reap(Millis grace);

    int master_ = -1;
    pid_t pid_ = -1;
    bool closed_ = false;
    bool reaped_ = false;
    Clock::time_point started_{};
    std::string output_;
};

// The printable text of terminal output: escape and control sequences removed, so a
// marker can be found even when attribute changes fall inside it.
std::string visibleText(std::string_view output);

}  // namespace bench
