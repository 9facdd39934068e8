#pragma once
// Runs a command in a real terminal for end-to-end tests: a detached tmux
// session on a server of its own (its own socket, no configuration file),
// one window of a fixed size. Keys go in with send-keys, the screen comes
// back with capture-pane. Needs no terminal of its own, so it runs under CI
// and as root.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A file under /proc of a process that may end while it is read ("comm",
// "stat"); empty when it cannot be read.
std::string readProcFile(int pid, const char* name);

enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

struct TmuxOptions {
    int width = 80;
    int height = 25;
    // TERM inside the pane (tmux would set its own).
    std::string term = "xterm-256color";
    // Empty: the test's working directory.
    std::string workingDirectory;
    // Set for the command, after TERM.
    std::vector<std::pair<std::string, std::string>> environment = {{"LC_ALL", "C.UTF-8"}};
};

class TmuxSession {
  public:
    // Starts the shell command line (run by /bin/sh) in the session. Put
    // "exec" in front of a program so that it is the command's own process
    // (see execCommand): then pid() and signal() reach the program, and its
    // exit status is the command's.
    explicit TmuxSession(const std::string& shellCommand, const TmuxOptions& options = {});
    // Kills the session's server and everything running in it.
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux is installed.
    static bool available();
    // The shell-quoted word.
    static std::string quote(const std::string& word);
    // "exec <program> <args>", quoted.
    static std::string execCommand(const std::string& program,
                                   const std::vector<std::string>& args = {});

    // Keys by tmux name ("Enter", "Escape", "F10", "C-k", "Up", "BTab", "a").
    // A key after Escape waits until a lone Esc has certainly timed out, so
    // that Escape and the next key never read as one Alt key.
    void sendKeys(const std::vector<std::string>& names);
    // Text typed as it stands (UTF-8).
    void sendLiteral(const std::string& text);
    // Raw bytes into the pane, as if the terminal sent them.
    void sendBytes(const std::string& bytes);
    // Pastes the text the way a terminal does: bracketed when the program
    // asked for it, line feeds as carriage returns.
    void paste(const std::string& text);
    // Mouse, as SGR reports at a cell of the window (rows, columns from 1).
    void click(int row, int col, MouseButton button = MouseButton::Left);
    void press(int row, int col, MouseButton button);
    void release(int row, int col, MouseButton button);

    // The window's lines, trailing blanks trimmed.
    std::vector<std::string> capture() const;
    // The lines joined, for failure messages.
    std::string screen() const;
    // The lines with SGR escape sequences for colours and attributes.
    std::string captureWithAttributes() const;
    // Polls the screen until the text shows (true) or the time is up (false).
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Polls until the text is gone from the screen.
    bool waitForTextGone(const std::string& text,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Whether the command has ended.
    bool exited() const;
    // Waits for the command to end: its exit status, 128 + signal when a
    // signal ended it, nothing when the time ran out.
    std::optional<int> waitForExit(
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The command's process (-1 once it has ended).
    int pid() const;
    // The first process named so (as in /proc/PID/comm) below the pane's
    // own shell.
    std::optional<int> findProcess(const std::string& name) const;
    // Sends the signal to the command's process.
    void signal(int signo) const;

    void resize(int width, int height);

    // Any tmux command against this session's server; returns its output.
    std::string tmux(const std::vector<std::string>& args) const;
    // "-t" target of the session's pane.
    const std::string& target() const { return target_; }

  private:
    int panePid() const;
    std::optional<int> exitStatus() const;

    std::string socket_;
    std::string socketPath_;
    std::string statusFile_;
    std::string target_;
};
