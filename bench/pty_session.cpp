/*
 * Runs a command inside a pseudo-terminal and plays the terminal's part: it sends keys, collects
 * the output, answers cursor queries and finally collects the child. All reading goes through
 * drain, which appends to output_ and sets closed_ once the other side is gone; the sending and
 * reading loops stop on that flag. A screen counts as complete when the output has paused. reaped_
 * records that the child was waited for, so its process id is not used again.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// Changes only the names listed; the rest of the environment is inherited. An entry with nothing
// after the "=", such as "LINES=", removes the variable.
void applyEnvironment(const std::vector<std::string>& env) {
    for (const std::string& entry : env) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = entry.substr(0, eq);
        const std::string value = entry.substr(eq + 1);
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

// Runs in the child only and never returns. Standard error is the pseudo-terminal by now, so the
// message about a failed start arrives in the parent as ordinary output.
[[noreturn]] void execChild(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env) {
    applyEnvironment(env);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    const std::string message = "cannot start " + argv[0] + ": " + std::strerror(errno) + "\n";
    (void)!write(STDERR_FILENO, message.data(), message.size());
    _exit(127);
}

// Never negative, because poll takes a negative timeout as "wait for ever". Less than a
// millisecond rounds down to 0 and counts as expired.
Millis remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    return left.count() > 0 ? left : Millis(0);
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       PtySize size) {
    if (argv.empty()) throw std::invalid_argument("no command to run");
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(size.rows);
    ws.ws_col = static_cast<unsigned short>(size.cols);
    // Taken before the fork, so start times include creating the process and loading the program.
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) execChild(argv, env);
    // drain reads until nothing is left, which would hang on a blocking descriptor; send relies on
    // it too, to notice a full buffer.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    // A session dropped early, as when measure returns on a problem, still ends its child and
    // leaves no zombie.
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
}

void PtySession::send(std::string_view bytes) {
    // A write may take only part of the bytes, so the rest is tried again until all are sent or
    // the terminal closes.
    while (!bytes.empty() && !closed_) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The program is not reading; keep taking its output so it cannot block us both.
            pollfd p{master_, POLLOUT | POLLIN, 0};
            poll(&p, 1, 50);
            if (p.revents & POLLIN) drain();
        } else {
            closed_ = true;
        }
    }
}

bool PtySession::waitReadable(Millis timeout) {
    if (closed_) return false;
    pollfd p{master_, POLLIN, 0};
    // poll also returns a positive count for a hang-up, so the caller goes on to drain, which is
    // where closed_ gets set.
    const int r = poll(&p, 1, static_cast<int>(timeout.count()));
    return r > 0;
}

// A program may ask where the cursor is (ESC [ 6 n) to learn whether the
// terminal repeats characters; the answer is xterm's, which repeats any
// character: the cursor three columns on from column 1.
void PtySession::answerCursorQueries(std::size_t from) {
    static constexpr std::string_view query = "\033[6n", answer = "\033[1;4R";
    for (std::size_t at = output_.find(query, from); at != std::string::npos;
         at = output_.find(query, at + query.size())) {
        (void)!write(master_, answer.data(), answer.size());
    }
}

std::size_t PtySession::drain() {
    std::size_t total = 0;
    char buf[8192];
    for (;;) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            // Steps back three bytes, one less than the query's length. A query split between two
            // reads is then found, while one that was complete before is not answered twice.
            const std::size_t from = output_.size() < 3 ? 0 : output_.size() - 3;
            output_.append(buf, static_cast<std::size_t>(n));
            total += static_cast<std::size_t>(n);
            answerCursorQueries(from);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // EAGAIN: nothing more for now. EIO or 0: the terminal's other side is gone.
            if (n == 0 || (n < 0 && errno != EAGAIN)) closed_ = true;
            return total;
        }
    }
}

Burst PtySession::readBurst(Millis quiet, Millis firstByte) {
    Burst burst;
    // The first byte may take `firstByte`; after that each new chunk restarts the shorter `quiet`
    // wait. With 1000 and 150 ms, output at 40 and 100 ms ends the burst at about 250 ms, with
    // lastByte at about 100.
    auto deadline = Clock::now() + firstByte;
    while (!closed_) {
        const Millis left = remaining(deadline);
        if (left.count() == 0 || !waitReadable(left)) break;
        const std::size_t n = drain();
        if (n > 0) {
            burst.bytes += n;
            burst.lastByte = Clock::now();
            deadline = burst.lastByte + quiet;
        }
    }
    burst.exited = closed_;
    return burst;
}

Burst PtySession::readScreen(std::string_view marker, Millis quiet, Millis limit, bool& found) {
    Burst total;
    // Only output from here on is searched, so a marker left over from an earlier screen does not
    // count.
    const std::size_t from = output_.size();
    const auto deadline = Clock::now() + limit;
    found = false;
    while (!closed_) {
        const Millis left = remaining(deadline);
        if (left.count() == 0) break;
        const Burst b = readBurst(quiet, left);
        total.bytes += b.bytes;
        if (b.bytes > 0) total.lastByte = b.lastByte;
        // Searches everything since `from`, not just the latest burst, so a marker that arrives in
        // two pieces is still found.
        if (visibleText(std::string_view(output_).substr(from)).find(marker) != std::string::npos) {
            found = true;
            break;
        }
    }
    total.exited = closed_;
    return total;
}

ExitInfo PtySession::finish(const std::vector<std::string>& quitKeys, Millis quiet, Millis grace) {
    for (const std::string& key : quitKeys) {
        send(key);
        // Waits for a pause after each key, so that two Esc bytes in a row are not read by the
        // program as one sequence.
        readBurst(quiet, quiet);
    }
    return reap(grace);
}

ExitInfo PtySession::reap(Millis grace) {
    ExitInfo info;
    // The usage can be collected only once; a second call gets an empty ExitInfo.
    if (reaped_) return info;
    rusage usage{};
    int status = 0;
    const auto deadline = Clock::now() + grace;
    pid_t done = 0;
    // Keeps reading while it waits, because a program blocked on a full terminal could not exit.
    // Once the terminal is closed waitReadable returns at once, and the short sleep keeps this
    // from spinning.
    while ((done = wait4(pid_, &status, WNOHANG, &usage)) == 0 && remaining(deadline).count() > 0) {
        if (waitReadable(Millis(20)))
            drain();
        else if (closed_)
            std::this_thread::sleep_for(Millis(5));
    }
    // 0 from wait4 means the child is still running after the grace time. SIGTERM gives it another
    // 500 ms to clean up, then SIGKILL ends it and the last wait can block.
    if (done == 0) {
        info.killed = true;
        kill(pid_, SIGTERM);
        const auto termDeadline = Clock::now() + Millis(500);
        while ((done = wait4(pid_, &status, WNOHANG, &usage)) == 0 &&
               remaining(termDeadline).count() > 0) {
            if (waitReadable(Millis(20))) drain();
        }
        if (done == 0) {
            kill(pid_, SIGKILL);
            done = wait4(pid_, &status, 0, &usage);
        }
    }
    reaped_ = true;
    info.status = status;
    info.maxRssKiB = usage.ru_maxrss;
    return info;
}

// Drops escape sequences and keeps the text in the order it was sent, not by screen position: ESC
// [ 1 m Hi ESC [ 0 m gives "Hi".
std::string visibleText(std::string_view out) {
    std::string text;
    text.reserve(out.size());
    std::size_t i = 0;
    while (i < out.size()) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c != 0x1B) {
            // Bytes from 0x80 up are kept, so UTF-8 text survives; of the control characters only
            // the line feed is.
            if (c >= 0x20 || c == '\n') text.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // A lone ESC at the end is the start of a sequence that has not fully arrived.
        if (i + 1 >= out.size()) break;
        const char kind = out[i + 1];
        i += 2;
        if (kind == '[') {  // CSI: parameters, then one final byte from @ to ~
            while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
            ++i;
        } else if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
            // String sequences end with BEL or ESC backslash.
            while (i < out.size() && out[i] != '\a' &&
                   !(out[i] == 0x1B && i + 1 < out.size() && out[i + 1] == '\\'))
                ++i;
            // BEL is one byte and ESC backslash two. Without a terminator the index passes the
            // end, which stops the outer loop.
            i += (i < out.size() && out[i] == '\a') ? 1 : 2;
        } else if (kind == '(' || kind == ')' || kind == '*' || kind == '+' || kind == '#') {
            ++i;  // charset designation: one more byte
        }
        // Anything else (ESC =, ESC >, ESC 7 ...) is the two bytes already skipped.
    }
    return text;
}

}  // namespace bench
