/*
 * Runs the tmux client as a short-lived child process for each action and reads the answer from
 * its output. The constructor starts a server whose pane holds a wrapper shell around the command;
 * input methods become send-keys or buffer calls, and the waiting methods poll fresh captures
 * until a deadline. Exit status takes another path: the wrapper writes it to a file, which
 * exitStatus() reads. Process lookups start at the pane's pid and follow parent links in /proc.
 * The socket name ties the calls of one session together, and the destructor uses it to stop the
 * server and remove its files.
 */
#include "tmux_driver.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// A status of -1 means the program could not be started, and the text then holds the reason.
struct Result {
    int status = -1;
    std::string out;
};

// Runs a program without a shell, standard input from /dev/null, standard
// output and error captured.
Result run(const std::vector<std::string>& argv) {
    int pipeFds[2];
    // Close-on-exec keeps both original pipe ends out of the child; the copies made by dup2 on 1
    // and 2 lose the flag and survive the exec.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

    std::vector<char*> args;
    // The pointers refer to the caller's strings, which outlive the spawn call, so nothing is
    // copied.
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Not the tmux of whoever runs the tests.
    std::vector<char*> env;
    // The "=" belongs to the match, so TMUX_TMPDIR is passed on; the destructor relies on the same
    // variable to find the socket.
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "TMUX=", 5) != 0 && std::strncmp(*e, "TMUX_PANE=", 10) != 0)
            env.push_back(*e);
    }
    env.push_back(nullptr);

    pid_t pid = -1;
    // Looks the program up in PATH. The error comes back as the return value, so rc goes to
    // strerror and errno is not consulted.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end before reading, or the loop below would never see the
    // end of the output.
    close(pipeFds[1]);
    Result r;
    if (rc != 0) {
        close(pipeFds[0]);
        r.out = std::string("cannot run ") + argv[0] + ": " + std::strerror(rc);
        return r;
    }
    char buf[4096];
    // Output is drained before the child is waited for: a child that filled the pipe would block
    // and never exit if the order were reversed.
    for (;;) {
        ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n > 0) {
            r.out.append(buf, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Same convention as a shell: exit 7 gives 7, and an end by SIGTERM (15) gives 143.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string trimNewline(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The column goes before the row in the report, the reverse of the parameters: a left press at row
// 5, column 10 is ESC [<0;10;5M, and its release ends in a small m.
std::string sgrMouse(int row, int col, MouseButton button, bool press) {
    return "\033[<" + std::to_string(static_cast<int>(button)) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + (press ? "M" : "m");
}

// A lone Esc resolves after the program's Esc delay (25 ms by default).
constexpr auto escSettle = std::chrono::milliseconds(150);

}  // namespace

// A missing tmux leaves the status at -1, so it counts as unavailable just like a failing one.
bool TmuxSession::available() {
    return run({"tmux", "-V"}).status == 0;
}

// Inside single quotes only the quote itself is special, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. An empty word becomes '' and still
// counts as an argument.
std::string TmuxSession::quote(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string TmuxSession::execCommand(const std::string& program,
                                     const std::vector<std::string>& args) {
    std::string cmd = "exec " + quote(program);
    for (const std::string& a : args) cmd += " " + quote(a);
    return cmd;
}

TmuxSession::TmuxSession(const std::string& shellCommand, const TmuxOptions& options) {
    static std::atomic<int> counter{0};
    // The pid separates test processes running at once, the counter separates sessions within one
    // process, so each gets its own server.
    socket_ = "brelta-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    target_ = "t:0.0";
    statusFile_ = (std::filesystem::temp_directory_path() / (socket_ + ".status")).string();
    // A file left by an earlier process with the same pid would make the new command look ended at
    // once.
    std::filesystem::remove(statusFile_);

    // tmux does not always collect the exit status of a pane's process (its
    // pane_dead_status stays empty now and then), so a shell of our own runs
    // the command and writes the status down. "exec" in the command replaces
    // the inner shell only.
    // A suite run inside GNU screen passes its STY on through tmux, and the
    // program then leaves the mouse alone: a test asks for screen itself.
    std::string command = "unset STY; export TERM=" + quote(options.term);
    // These extend the export command begun above. Only the value is quoted, so a name must be a
    // plain shell variable name.
    for (const auto& [name, value] : options.environment)
        command += " " + name + "=" + quote(value);
    // The status is written under another name and then renamed within the directory, so a poll
    // finds either no file or a complete one, never an empty one. Quoting the command keeps its
    // own semicolons and exit inside the inner shell, and the echo after it still runs.
    command += "; /bin/sh -c " + quote(shellCommand) + "; echo $? > " +
               quote(statusFile_ + ".tmp") + " && mv " + quote(statusFile_ + ".tmp") + " " +
               quote(statusFile_);

    std::vector<std::string> argv = {"tmux",
                                     "-L",
                                     socket_,
                                     "-f",
                                     "/dev/null",
                                     "new-session",
                                     "-d",
                                     "-s",
                                     "t",
                                     "-x",
                                     std::to_string(options.width),
                                     "-y",
                                     std::to_string(options.height)};
    if (!options.workingDirectory.empty()) {
        argv.emplace_back("-c");
        argv.push_back(options.workingDirectory);
    }
    // The shell command is the last argument of new-session, so options such as -c have to be
    // added before it.
    argv.push_back(command);
    // In the same command list, so they hold before the command can end.
    for (const char* opt :
         {";", "set-option", "-g", "remain-on-exit", "on", ";", "set-option", "-g", "status", "off",
          ";", "set-window-option", "-g", "window-size", "manual"}) {
        // A ";" standing as its own argument separates tmux commands; no shell sees it here, so it
        // needs no escape. With remain-on-exit the pane outlives its command, and the last screen
        // can still be captured.
        argv.emplace_back(opt);
    }
    Result r = run(argv);
    if (r.status != 0) throw std::runtime_error("tmux new-session failed: " + r.out);
    // No "Pane is dead" line scrolling the last screen up (tmux 3.3 and later).
    tmux({"set-option", "-g", "remain-on-exit-format", ""});
    // kill-server leaves the socket file behind.
    socketPath_ = trimNewline(tmux({"display-message", "-p", "#{socket_path}"}));
}

// Nothing it fails at may end the test run: what it could not clean up stays.
TmuxSession::~TmuxSession() try {
    // The server goes first, then the files it and the wrapper used.
    run({"tmux", "-L", socket_, "kill-server"});
    std::error_code ignored;
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);
    // Where tmux puts its sockets when TMUX_TMPDIR is unset, in case the
    // session ended before its socket path could be asked for.
    const char* tmpdir = std::getenv("TMUX_TMPDIR");
    // For uid 1000 without TMUX_TMPDIR this is /tmp/tmux-1000/ plus the socket name. An empty
    // variable counts as unset, and the error_code overload makes a missing file harmless.
    std::filesystem::remove(std::filesystem::path(tmpdir && *tmpdir ? tmpdir : "/tmp") /
                                ("tmux-" + std::to_string(::getuid())) / socket_,
                            ignored);
    std::filesystem::remove(statusFile_, ignored);
    std::filesystem::remove(statusFile_ + ".tmp", ignored);
} catch (...) {
}

// The exit status is dropped and standard error is merged into the output, so a failed command
// shows only as its message in the returned text.
std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"tmux", "-L", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv).out;
}

// Names are collected and sent in one call up to and including an Escape: {"Up", "Escape", "x",
// "y"} sends Up and Escape, pauses, then sends x and y together.
void TmuxSession::sendKeys(const std::vector<std::string>& names) {
    std::vector<std::string> batch;
    auto flush = [&] {
        if (batch.empty()) return;
        std::vector<std::string> args = {"send-keys", "-t", target_};
        args.insert(args.end(), batch.begin(), batch.end());
        tmux(args);
        batch.clear();
    };
    for (const std::string& name : names) {
        batch.push_back(name);
        // These are three spellings of the same key.
        if (name == "Escape" || name == "Esc" || name == "C-[") {
            flush();
            std::this_thread::sleep_for(escSettle);
        }
    }
    flush();
}

void TmuxSession::sendLiteral(const std::string& text) {
    // With -l the word Enter is typed as five letters instead of pressing the key, and -- lets the
    // text begin with a dash.
    tmux({"send-keys", "-t", target_, "-l", "--", text});
}

void TmuxSession::sendBytes(const std::string& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", target_, "-H"};
    // Two hex digits and the terminating zero.
    char hex[3];
    // Unsigned matters: a byte such as 0xe2 in a signed char would be widened to ffffffe2 and cut
    // to the wrong digits.
    for (unsigned char c : bytes) {
        (void)std::snprintf(hex, sizeof hex, "%02x", c);
        args.emplace_back(hex);
    }
    tmux(args);
}

void TmuxSession::paste(const std::string& text) {
    tmux({"set-buffer", "-b", "brelta-paste", "--", text});
    // -p adds the bracket sequences if the program turned them on, and -d deletes the buffer after
    // use.
    tmux({"paste-buffer", "-p", "-d", "-b", "brelta-paste", "-t", target_});
}

void TmuxSession::click(int row, int col, MouseButton button) {
    // Press and release travel in one send-keys call, with no other input of this session between
    // them.
    sendBytes(sgrMouse(row, col, button, true) + sgrMouse(row, col, button, false));
}

void TmuxSession::press(int row, int col, MouseButton button) {
    sendBytes(sgrMouse(row, col, button, true));
}

void TmuxSession::release(int row, int col, MouseButton button) {
    sendBytes(sgrMouse(row, col, button, false));
}

std::vector<std::string> TmuxSession::capture() const {
    std::istringstream in(tmux({"capture-pane", "-p", "-t", target_}));
    std::vector<std::string> lines;
    // Empty rows in the output stay as empty strings, so an index in the result is a row of the
    // window, counted from 0.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string TmuxSession::screen() const {
    std::string out;
    // Rows are joined by a line feed, so a search in this text does not match words that wrap from
    // one row to the next.
    for (const std::string& line : capture()) out += line + "\n";
    return out;
}

std::string TmuxSession::captureWithAttributes() const {
    return tmux({"capture-pane", "-p", "-e", "-t", target_});
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The screen is checked before the clock, so it is looked at once even with a zero
        // timeout.
        if (screen().find(text) != std::string::npos) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TmuxSession::waitForTextGone(const std::string& text,
                                  std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Text that has not appeared yet counts as gone, so wait for it to show first if its
        // disappearance is what matters.
        if (screen().find(text) == std::string::npos) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The file appears only when the wrapper renames it after the command, so failing to read a number
// means the command has not been seen to end.
std::optional<int> TmuxSession::exitStatus() const {
    std::ifstream f(statusFile_);
    int status = -1;
    if (f >> status) return status;
    return std::nullopt;
}

bool TmuxSession::exited() const {
    return exitStatus().has_value();
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (std::optional<int> status = exitStatus()) return status;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// An error reads as an empty text (a stream would throw on ESRCH).
std::string readProcFile(int pid, const char* name) {
    std::string text;
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buf[512];
    // Files under /proc do not report a usable size, so the text is read in pieces until a read
    // returns nothing or fails.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

namespace {

std::string commOf(int pid) {
    std::string comm = readProcFile(pid, "comm");
    // Drops the newline the kernel adds; an unreadable file gives an empty name.
    return comm.substr(0, comm.find('\n'));
}

int parentOf(int pid) {
    const std::string stat = readProcFile(pid, "stat");
    // In "42 (a) b) S 7" the last parenthesis is the one that closes the name, leaving the state S
    // and the parent 7.
    std::size_t close = stat.rfind(')');  // the name may hold blanks and parentheses
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    int ppid = -1;
    rest >> state >> ppid;
    return ppid;
}

// Every process with its parent.
std::vector<std::pair<int, int>> processes() {
    std::vector<std::pair<int, int>> all;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            // Entries that are not processes, such as "self", convert to 0 and are skipped. A
            // process that ends before its stat is read is listed with parent -1.
            int p = std::atoi(e->d_name);
            if (p > 0) all.emplace_back(p, parentOf(p));
        }
        closedir(d);
    }
    return all;
}

}  // namespace

int TmuxSession::panePid() const {
    std::string s = trimNewline(tmux({"display-message", "-p", "-t", target_, "#{pane_pid}"}));
    return s.empty() ? -1 : std::stoi(s);
}

// The wrapper has a status to write afterwards, so it stays as the parent and the command's shell
// is its child. When the command begins with exec, that child is the program itself.
int TmuxSession::pid() const {
    int wrapper = panePid();
    if (wrapper <= 0) return -1;
    for (const auto& [p, parent] : processes()) {
        if (parent == wrapper) return p;
    }
    return -1;
}

// Works on one snapshot of the process table, so callers expecting a process that is still
// starting have to ask repeatedly. The kernel cuts comm to 15 characters, and a longer name would
// not match.
std::optional<int> TmuxSession::findProcess(const std::string& name) const {
    int root = panePid();
    if (root <= 0) return std::nullopt;
    // Breadth first over the process tree below the pane's process.
    std::vector<std::pair<int, int>> all = processes();
    std::set<int> tree = {root};
    // A child may be listed before its parent: with (9, 5) ahead of (5, root), 9 is passed over at
    // first and reached in the second pass. The search ends with a pass that adds nothing.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [p, parent] : all) {
            if (tree.count(parent) && !tree.count(p)) {
                if (commOf(p) == name) return p;
                tree.insert(p);
                grew = true;
            }
        }
    }
    return std::nullopt;
}

void TmuxSession::signal(int signo) const {
    int p = pid();
    // The check is essential: kill with -1 would signal every process the user may reach.
    if (p > 0) kill(p, signo);
}

void TmuxSession::resize(int width, int height) {
    // The window-size option set to manual in the constructor lets this size hold with no client
    // attached. Width comes first here, while stty size prints rows first: resize(100, 30) reads
    // back as "30 100".
    tmux({"resize-window", "-t", "t:0", "-x", std::to_string(width), "-y", std::to_string(height)});
}
