// The curses terminal on a pseudo-terminal of its own: the test plays the
// terminal emulator on the master side.
#include "screen/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "screen/scripted_terminal.h"
#include "screen/terminal_signals.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELTA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BRELTA_ASAN)
#include <sanitizer/lsan_interface.h>
#define BRELTA_LSAN 1
#endif

namespace {

// Allocations that are knowingly never freed: curses' own when it fails to
// start, and a terminal left for std::exit to restore.
struct IgnoreLeaks {
#ifdef BRELTA_LSAN
    IgnoreLeaks() {
        __lsan_disable();
    }
    ~IgnoreLeaks() {
        __lsan_enable();
    }
#else
    // User-provided, so that a guard of this type is no unused variable.
    IgnoreLeaks() {}  // NOLINT(modernize-use-equals-default)
#endif
};

class Pty {
  public:
    // A test that forks starts the reader after the fork: a child of a process
    // with a second thread can inherit a lock that thread held (the
    // allocator's), and deadlock on it on the way out.
    enum class Reader { now, later };

    Pty(int rows, int cols, Reader reader = Reader::now) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pty");
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) throw std::runtime_error("no pty slave");
        resize(rows, cols);
        if (pipe(stop_) != 0) throw std::runtime_error("no pipe");
        if (reader == Reader::now) startReading();
    }
    ~Pty() {
        stopReading();
        close(stop_[0]);
        close(stop_[1]);
        close(slave_);
        if (master_ >= 0) close(master_);
    }
    void startReading() {
        reader_ = std::thread([this] { drain(); });
    }
    // The emulator goes away: its end of the pty closes.
    void hangUp() {
        stopReading();
        close(master_);
        master_ = -1;
    }
    int slave() const { return slave_; }
    int master() const { return master_; }
    void resize(int rows, int cols) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    // Types bytes as the terminal would send them, and waits until they
    // reached the slave side.
    void type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        int pending = 0;
        for (int i = 0; i < 1000 && pending < static_cast<int>(bytes.size()); ++i) {
            ioctl(slave_, FIONREAD, &pending);
            if (pending < static_cast<int>(bytes.size())) usleep(1000);
        }
    }
    // Everything the program wrote so far, once the output has gone quiet.
    std::string output() {
        std::size_t seen = static_cast<std::size_t>(-1);
        for (int quiet = 0, i = 0; quiet < 3 && i < 200; ++i) {
            usleep(5000);
            int queued = 0;
            ioctl(master_, FIONREAD, &queued);
            std::lock_guard<std::mutex> lock(mutex_);
            quiet = queued == 0 && out_.size() == seen ? quiet + 1 : 0;
            seen = out_.size();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return out_;
    }
    void clearOutput() {
        output();
        std::lock_guard<std::mutex> lock(mutex_);
        out_.clear();
    }
    termios mode() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }
    // How the terminal answers "where is the cursor?" (asked to learn whether
    // it repeats characters): the n-th query gets the n-th answer, or the last
    // one; none at all for an empty list.
    void answerCursorQueriesWith(std::vector<std::string> answers) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_ = std::move(answers);
    }

  private:
    void stopReading() {
        if (!reader_.joinable()) return;
        [[maybe_unused]] ssize_t n = write(stop_[1], "x", 1);
        reader_.join();
    }
    void drain() {
        char buf[4096];
        for (;;) {
            pollfd fds[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            if (fds[0].revents & POLLIN) {
                ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    const std::size_t from = out_.size() < 3 ? 0 : out_.size() - 3;
                    out_.append(buf, static_cast<std::size_t>(n));
                    for (std::size_t at = out_.find("\033[6n", from);
                         at != std::string::npos && !answers_.empty();
                         at = out_.find("\033[6n", at + 4)) {
                        const std::string& a = answers_[std::min(asked_++, answers_.size() - 1)];
                        [[maybe_unused]] ssize_t w = write(master_, a.data(), a.size());
                    }
                }
            } else if (fds[0].revents) {
                usleep(1000);
            }
        }
    }

    int master_ = -1, slave_ = -1;
    int stop_[2] = {-1, -1};
    std::thread reader_;
    std::mutex mutex_;
    std::string out_;
    std::vector<std::string> answers_ = {"\033[1;4R"};  // as xterm: it repeats any character
    std::size_t asked_ = 0;
};

bool sameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

class CursesTerminalTest : public ::testing::Test {
  protected:
    static constexpr const char* variables[] = {"TERM",     "LC_ALL", "NO_COLOR",
                                                "ESCDELAY", "TMUX",   "STY"};
    void SetUp() override {
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value != nullptr, value ? value : "");
        }
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        unsetenv("ESCDELAY");
        unsetenv("TMUX");
        unsetenv("STY");
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i].first)
                setenv(variables[i], saved_[i].second.c_str(), 1);
            else
                unsetenv(variables[i]);
        }
    }

  private:
    std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(CursesTerminalTest, RunsRawWithModesOnAndGivesTheTtyBackExactly) {
    Pty pty(30, 100);
    termios before = pty.mode();
    {
        CursesTerminal t(pty.slave(), pty.slave());
        termios raw = pty.mode();
        EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
        EXPECT_TRUE(t.mousePresent());
        EXPECT_FALSE(t.monochrome());
        TextScreen screen;
        t.present(screen);
        std::string out = pty.output();
        EXPECT_TRUE(contains(out, "\033[?1000h\033[?1006h"));
        EXPECT_TRUE(contains(out, "\033[?2004h"));
        EXPECT_TRUE(contains(out, "\033[?1049h"));

        // Given back for printing, and taken again by the next present.
        pty.clearOutput();
        t.suspend();
        EXPECT_TRUE(sameMode(pty.mode(), before));
        out = pty.output();
        EXPECT_TRUE(contains(out, "\033[?1006l\033[?1000l"));
        EXPECT_TRUE(contains(out, "\033[?2004l"));
        EXPECT_TRUE(contains(out, "\033[?1049l"));
        t.present(screen);
        EXPECT_FALSE(sameMode(pty.mode(), before));
        EXPECT_TRUE(contains(pty.output(), "\033[?2004h"));
    }
    EXPECT_TRUE(sameMode(pty.mode(), before));
}

// Left to the terminal, or with a terminal that has no mouse, the mouse is
// never asked for, so no mode is left to switch off either; the lists and
// forms then show no scroll bars, as they do without a mouse.
TEST_F(CursesTerminalTest, WithoutTheMouseNoMouseModeIsAskedOrGivenBack) {
    struct Case {
        const char* term;
        CursesTerminal::Mouse mouse;
    };
    for (const Case c : {Case{"xterm-256color", CursesTerminal::Mouse::never},
                         Case{"vt100", CursesTerminal::Mouse::whenPresent}}) {
        SCOPED_TRACE(c.term);
        setenv("TERM", c.term, 1);
        Pty pty(25, 80);
        CursesTerminal t(pty.slave(), pty.slave(), c.mouse);
        EXPECT_FALSE(t.mousePresent());
        t.present(TextScreen{});
        t.suspend();
        const std::string out = pty.output();
        EXPECT_FALSE(contains(out, "\033[?1000")) << out;
        EXPECT_FALSE(contains(out, "\033[?1006")) << out;
        EXPECT_TRUE(contains(out, "\033[?2004h"));  // pastes are still told apart
    }
}

TEST_F(CursesTerminalTest, KeysAndClicksArriveAsPcKeysInScreenCoordinates) {
    Pty pty(31, 100);  // the 80 x 25 screen sits at terminal row 4, column 11
    CursesTerminal t(pty.slave(), pty.slave());
    t.present(TextScreen{});
    pty.type("\033[1;5Ca\r");
    EXPECT_EQ(t.waitKey().key, keys::ctrlRight);
    EXPECT_EQ(t.waitKey().key, 0x1E61);
    EXPECT_EQ(t.waitKey().key, keys::enter);

    pty.type("\033");  // a lone Esc resolves after the Esc delay
    EXPECT_EQ(t.waitKey().key, keys::esc);

    pty.type("\033[<0;11;4M\033[<0;11;4m\033[<2;5;5M\033[<2;5;5m\033[<2;90;28M\033[<2;90;28m");
    KeyEvent e = t.waitKey();
    EXPECT_EQ(e.key, keys::mouseLeft);
    EXPECT_EQ(e.row, 1);
    EXPECT_EQ(e.col, 1);
    e = t.waitKey();  // the click left of the screen was dropped
    EXPECT_EQ(e.key, keys::mouseRight);
    EXPECT_EQ(e.row, 25);
    EXPECT_EQ(e.col, 80);
    EXPECT_FALSE(t.readKey(0).has_value());
}

// ESCDELAY must be a whole, non-negative number of milliseconds; anything else
// keeps the default. Whether readKey(0) hands back a lone Esc at once tells a
// delay of 0 from the default without timing anything.
TEST_F(CursesTerminalTest, AnInvalidEscDelayKeepsTheDefault) {
    const std::pair<const char*, bool> cases[] = {
        {"0", true}, {"abc", false}, {"0ms", false}, {"-5", false}};
    for (const auto& [value, atOnce] : cases) {
        setenv("ESCDELAY", value, 1);
        Pty pty(25, 80);
        CursesTerminal t(pty.slave(), pty.slave());
        t.present(TextScreen{});
        pty.type("\033");
        // A terminal that would wait for ever for the rest of the sequence is
        // freed by a late key, and the test fails instead of hanging.
        std::promise<void> read;
        std::atomic<bool> stuck{false};
        std::thread guard([&pty, &stuck, answered = read.get_future()] {
            if (answered.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
            stuck = true;
            pty.type("x");
        });
        const std::optional<KeyEvent> e = t.readKey(0);
        read.set_value();
        guard.join();
        ASSERT_FALSE(stuck.load()) << value << ": a lone Esc waited for another key";
        EXPECT_EQ(e.has_value(), atOnce) << value;
        if (!e) {
            EXPECT_EQ(t.waitKey().key, keys::esc) << value << ": after the delay";
        }
    }
}

TEST_F(CursesTerminalTest, ShowsCodePage437GlyphsAndTheCursor) {
    Pty pty(25, 80);
    CursesTerminal t(pty.slave(), pty.slave());
    TextScreen screen;
    screen.writeText(1, 1, "\xb0\xc9\xcd\x04 BRELTA", 0x1F);
    screen.setCursor(2, 5);
    screen.setCursorShape(CursorShape::HalfBlock);
    screen.showCursor(true);
    t.present(screen);
    std::string out = pty.output();
    EXPECT_TRUE(contains(out, "\xe2\x96\x91\xe2\x95\x94\xe2\x95\x90\xe2\x99\xa6 BRELTA"));  // ░╔═♦
    EXPECT_TRUE(contains(out, "\033[5 q"));  // bar cursor for the half block

    // Only what changed goes out.
    pty.clearOutput();
    screen.writeChar(1, 3, 'X', 0x1F);
    t.present(screen);
    out = pty.output();
    EXPECT_TRUE(contains(out, "X"));
    EXPECT_FALSE(contains(out, "BRELTA"));
    EXPECT_FALSE(contains(out, "\033[5 q"));  // the shape is written on change only

    pty.clearOutput();
    t.beep();
    EXPECT_TRUE(contains(pty.output(), "\a"));
}

// The last screen before leaving: on an alternate screen it is not sent, on
// the Linux console (none) it is, by erasing; a key wait sends it as usual.
TEST_F(CursesTerminalTest, TheLastScreenGoesOutOnlyWhereItWouldBeSeen) {
    TextScreen menu;
    menu.writeText(12, 31, std::string(22, '\xb1'), 0x2F);
    TextScreen blank;
    struct Case {
        const char* term;
        bool sent;
    };
    for (const Case& c : {Case{"tmux-256color", false}, Case{"linux", true}}) {
        setenv("TERM", c.term, 1);
        Pty pty(25, 80);
        std::optional<CursesTerminal> t;
        t.emplace(pty.slave(), pty.slave());
        t->present(menu);
        pty.output();
        pty.clearOutput();
        t->presentLast(blank);
        EXPECT_EQ(pty.output(), "") << c.term << ": held until the terminal is given back";
        t.reset();
        const std::string out = pty.output();
        EXPECT_LT(out.size(), 200u) << c.term;
        // The menu's run erased at one go.
        EXPECT_EQ(contains(out, "\033[12;31H\033[K"), c.sent)
            << c.term << ": " << testing::PrintToString(out);
        EXPECT_FALSE(contains(out, std::string(10, ' '))) << c.term;
    }
    // Before a key wait it is an ordinary frame.
    setenv("TERM", "linux", 1);
    Pty pty(25, 80);
    CursesTerminal t(pty.slave(), pty.slave());
    t.present(menu);
    pty.clearOutput();
    t.presentLast(blank);
    EXPECT_FALSE(t.readKey(0).has_value());
    EXPECT_TRUE(contains(pty.output(), "\033[12;31H\033[K"));
}

// Runs of one glyph go out as one glyph and a repeat where terminfo offers
// it; inside tmux, which repeats only single bytes, the shade goes out whole.
// terminfo promises the repeat; the terminal's answer to where a repeated
// character left the cursor decides whether it is used, for single-byte
// characters and for UTF-8 glyphs apart.
TEST_F(CursesTerminalTest, RepeatsRunsWhereTheTerminalCan) {
    const std::string shade = "\xe2\x96\x91";
    std::string shades;
    for (int i = 0; i < 80; ++i) shades += shade;
    TextScreen screen;
    screen.writeText(4, 1, std::string(80, '\xb0'), 0x07);
    // Blanks would go by erasing; a run of letters shows the single-byte repeat.
    screen.writeText(5, 1, std::string(80, 'x'), 0x07);
    const std::string at4 = "\033[1;4R", at2 = "\033[1;2R";
    struct Case {
        const char* name;
        bool tmux;
        std::vector<std::string> answers;
        bool blanks, glyphs;
    } cases[] = {
        {"repeats everything", false, {at4}, true, true},
        {"tmux set: glyphs not asked", true, {at4}, true, false},
        {"single-byte only", false, {at4, at2}, true, false},
        {"nothing repeats", false, {at2}, false, false},
        {"no answer", false, {}, false, false},
        {"a key typed meanwhile is kept", false, {"x" + at4}, true, true},
    };
    for (const Case& c : cases) {
        if (c.tmux)
            setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
        else
            unsetenv("TMUX");
        Pty pty(25, 80);
        pty.answerCursorQueriesWith(c.answers);
        CursesTerminal t(pty.slave(), pty.slave());
        t.present(screen);
        const std::string out = pty.output();
        EXPECT_EQ(contains(out, "x\033[79b"), c.blanks) << c.name;
        EXPECT_EQ(contains(out, shade + "\033[79b"), c.glyphs) << c.name;
        EXPECT_EQ(contains(out, shades), !c.glyphs) << c.name;
        if (c.answers.size() == 1 && c.answers[0][0] == 'x') {
            std::optional<KeyEvent> e = t.readKey(0);
            ASSERT_TRUE(e.has_value()) << c.name;
            EXPECT_EQ(e->key, 0x2D78) << c.name;
        }
    }
}

TEST_F(CursesTerminalTest, TooSmallTerminalShowsTheNoticeDropsKeysAndRepaintsWhenGrown) {
    Pty pty(24, 80);
    CursesTerminal t(pty.slave(), pty.slave());
    TextScreen screen;
    screen.writeText(5, 5, "HELLO", 0x07);
    t.present(screen);
    EXPECT_TRUE(contains(pty.output(), "Brelta needs a terminal of at least 80 x 25"));
    EXPECT_FALSE(contains(pty.output(), "HELLO"));

    pty.type("a");
    EXPECT_FALSE(t.readKey(0).has_value());  // typed blind: dropped

    pty.clearOutput();
    pty.resize(25, 80);
    ASSERT_EQ(std::raise(SIGWINCH), 0);
    pty.type("b");
    EXPECT_EQ(t.waitKey().key, 0x3062);
    EXPECT_EQ(t.rows(), 25);
    EXPECT_TRUE(contains(pty.output(), "HELLO"));
}

TEST_F(CursesTerminalTest, MonochromeWithNoColorOrAColourlessTerminal) {
    Pty pty(25, 80);
    setenv("NO_COLOR", "1", 1);
    {
        CursesTerminal t(pty.slave(), pty.slave());
        EXPECT_TRUE(t.monochrome());
    }
    unsetenv("NO_COLOR");
    setenv("TERM", "vt100", 1);
    CursesTerminal t(pty.slave(), pty.slave());
    EXPECT_TRUE(t.monochrome());
    EXPECT_FALSE(t.mousePresent());
}

TEST_F(CursesTerminalTest, UnknownTerminalTypeFailsAndLeavesTheTtyAlone) {
    Pty pty(25, 80);
    termios before = pty.mode();
    setenv("TERM", "no-such-terminal-type", 1);
    {
        IgnoreLeaks curses;
        EXPECT_THROW(CursesTerminal(pty.slave(), pty.slave()), std::runtime_error);
    }
    EXPECT_TRUE(sameMode(pty.mode(), before));
    setenv("TERM", "dumb", 1);  // known, but no cursor addressing
    {
        IgnoreLeaks curses;
        EXPECT_THROW(CursesTerminal(pty.slave(), pty.slave()), std::runtime_error);
    }
    EXPECT_TRUE(sameMode(pty.mode(), before));
    setenv("TERM", "xterm-256color", 1);
    CursesTerminal again(pty.slave(), pty.slave());  // and a later start still works
}

// std::exit from anywhere (no destructor runs) still gives the terminal back.
TEST_F(CursesTerminalTest, ExitWithoutTheDestructorRestoresTheTty) {
    Pty pty(25, 80, Pty::Reader::later);
    termios before = pty.mode();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreLeaks leaked;
        static CursesTerminal* terminal = new CursesTerminal(pty.slave(), pty.slave());
        terminal->present(TextScreen{});
        std::exit(3);
    }
    pty.startReading();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(sameMode(pty.mode(), before));
    EXPECT_TRUE(contains(pty.output(), "\033[?1049l"));
}

// A child that owns a curses terminal on the pty, presents an empty screen
// and reads keys until something ends it; a lost link ends it as the program
// ends, by the signal once the terminal is given back. In a process group of
// its own, a job as a shell starts it, the kernel stops it on a SIGTSTP:
// in an orphaned group, as the test's may be, it would drop the stop.
enum class Group { inherited, own };
pid_t childReadingKeys(Pty& pty, Group group = Group::inherited) {
    pid_t child = fork();
    if (child == 0) {
        if (group == Group::own && setpgid(0, 0) != 0) _exit(90);
        int lostBy = 0;
        {
            CursesTerminal t(pty.slave(), pty.slave());
            t.present(TextScreen{});
            while (t.waitKey().key != keys::linkLost) {
            }
            lostBy = t.linkLostSignal();
        }
        endBySignal(lostBy);
    }
    pty.startReading();
    return child;
}

// Waits (bounded) until the pty's output holds the bytes.
bool waitForOutput(Pty& pty, const std::string& bytes) {
    for (int i = 0; i < 500; ++i) {
        if (contains(pty.output(), bytes)) return true;
        usleep(10000);
    }
    return false;
}

// Waits (bounded) until the pty's mode is raw again, or not.
bool waitForRaw(Pty& pty, bool raw) {
    for (int i = 0; i < 500; ++i) {
        if (((pty.mode().c_lflag & ICANON) == 0) == raw) return true;
        usleep(10000);
    }
    return false;
}

// The notice of a too small terminal drops every key but Ctrl-C, which
// ends the program as an interrupt would: a terminal that cannot grow is
// never a trap.
TEST_F(CursesTerminalTest, CtrlCWhileTooSmallEndsTheProgram) {
    Pty pty(24, 80, Pty::Reader::later);
    termios before = pty.mode();
    pid_t child = childReadingKeys(pty);
    ASSERT_TRUE(waitForRaw(pty, true));
    EXPECT_TRUE(contains(pty.output(), "(Ctrl-C quits)"));
    pty.type("\033q\r\x03");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(sameMode(pty.mode(), before));
    EXPECT_TRUE(contains(pty.output(), "\033[?1049l"));
}

// Stopped without SIGTSTP (SIGSTOP, a debugger) while the shell set its own
// modes: on SIGCONT the terminal is taken again.
TEST_F(CursesTerminalTest, ContinuedAfterSigstopTakesTheTerminalAgain) {
    Pty pty(25, 80, Pty::Reader::later);
    termios before = pty.mode();
    pid_t child = childReadingKeys(pty);
    ASSERT_TRUE(waitForRaw(pty, true));
    ASSERT_EQ(kill(child, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    tcsetattr(pty.slave(), TCSANOW, &before);  // the shell, meanwhile
    ASSERT_EQ(kill(child, SIGCONT), 0);
    EXPECT_TRUE(waitForRaw(pty, true));
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(sameMode(pty.mode(), before));
}

// Stopped by kill -TSTP, as by the suspend key: the terminal is the shell's
// while the program stands (the tty's modes as found, the main screen back),
// the stop is a job-control stop the shell sees, and on SIGCONT the program
// takes the terminal again.
TEST_F(CursesTerminalTest, StoppedBySigtstpGivesTheTerminalBackUntilContinued) {
    Pty pty(25, 80, Pty::Reader::later);
    const termios before = pty.mode();
    const pid_t child = childReadingKeys(pty, Group::own);
    ASSERT_TRUE(waitForRaw(pty, true));
    ASSERT_TRUE(waitForOutput(pty, "\033[?1049h"));
    pty.clearOutput();
    ASSERT_EQ(kill(child, SIGTSTP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    // The handler gave the terminal back before the stop, so all of it is there now.
    EXPECT_TRUE(sameMode(pty.mode(), before));
    EXPECT_TRUE(waitForOutput(pty, "\033[?1049l"));
    EXPECT_FALSE(contains(pty.output(), "\033[?1049h"));
    ASSERT_EQ(kill(child, SIGCONT), 0);
    EXPECT_TRUE(waitForRaw(pty, true));
    EXPECT_TRUE(waitForOutput(pty, "\033[?1049h"));
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(sameMode(pty.mode(), before));
}

// Each fatal signal gives the terminal back and ends the process by that
// same signal.
TEST_F(CursesTerminalTest, FatalSignalsRestoreTheTtyAndDieByTheSignal) {
    for (int signo : {SIGINT, SIGQUIT, SIGABRT}) {
        Pty pty(25, 80, Pty::Reader::later);
        termios before = pty.mode();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would dump one
            CursesTerminal t(pty.slave(), pty.slave());
            t.present(TextScreen{});
            (void)std::raise(signo);
            _exit(0);
        }
        pty.startReading();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signo;
        EXPECT_EQ(WTERMSIG(status), signo);
        EXPECT_TRUE(sameMode(pty.mode(), before)) << "signal " << signo;
        std::string out = pty.output();
        EXPECT_TRUE(contains(out, "\033[?2004l")) << "signal " << signo;
        EXPECT_TRUE(contains(out, "\033[?1049l")) << "signal " << signo;
    }
}

// SIGHUP and SIGTERM only mark the link as lost: the key reader returns the
// loss, after the keys it had already read, and goes on returning it; the
// terminal shows nothing more. A later SIGHUP (a hang-up's copies: the
// shell's, the kernel's) changes nothing; a later SIGTERM ends the process at
// once, by that signal, with the terminal given back.
TEST_F(CursesTerminalTest, SighupAndSigtermAreReadAsALostLinkAndALaterSigtermIsFatal) {
    for (int signo : {SIGHUP, SIGTERM}) {
        Pty pty(25, 80, Pty::Reader::later);
        termios before = pty.mode();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CursesTerminal t(pty.slave(), pty.slave());
            t.present(TextScreen{});
            pty.type("ab");
            // The two keys are read (and queued) before the signal comes.
            if (t.readKey(2000).value_or(KeyEvent{}).key != keyForChar('a')) _exit(10);
            (void)std::raise(signo);
            if (t.linkLostSignal() != signo) _exit(11);
            if (t.waitKey().key != keyForChar('b')) _exit(12);
            for (int i = 0; i < 3; ++i)
                if (t.waitKey().key != keys::linkLost) _exit(13);
            TextScreen changed;
            changed.writeText(1, 1, "NOT SHOWN", 0x07);
            t.present(changed);
            (void)std::raise(SIGHUP);
            if (t.linkLostSignal() != signo || t.waitKey().key != keys::linkLost) _exit(14);
            (void)std::raise(SIGTERM);
            _exit(15);
        }
        pty.startReading();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signo << ", exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_TRUE(sameMode(pty.mode(), before)) << "signal " << signo;
        const std::string out = pty.output();
        EXPECT_TRUE(contains(out, "\033[?1049l")) << "signal " << signo;
        EXPECT_FALSE(contains(out, "NOT SHOWN")) << "signal " << signo;
    }
}

// A SIGTERM and a SIGHUP that arrive together (sent back to back while the
// program was not running) are one loss, by SIGTERM, though the kernel hands
// out SIGHUP first; a SIGTERM after that is still fatal.
TEST_F(CursesTerminalTest, ASigtermAndASighupThatArriveTogetherAreOneLossBySigterm) {
    Pty pty(25, 80, Pty::Reader::later);
    const termios before = pty.mode();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CursesTerminal t(pty.slave(), pty.slave());
        t.present(TextScreen{});
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGTERM);
        sigaddset(&both, SIGHUP);
        sigprocmask(SIG_BLOCK, &both, nullptr);
        (void)std::raise(SIGTERM);
        (void)std::raise(SIGHUP);
        sigprocmask(SIG_UNBLOCK, &both, nullptr);
        if (t.linkLostSignal() != SIGTERM) _exit(10);
        (void)std::raise(SIGHUP);
        if (t.linkLostSignal() != SIGTERM) _exit(11);
        (void)std::raise(SIGTERM);
        _exit(12);
    }
    pty.startReading();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(sameMode(pty.mode(), before));
}

// The terminal going away (the emulator closed, the ssh link cut) is the same
// loss, by SIGHUP.
TEST_F(CursesTerminalTest, ATerminalThatGoesAwayIsALostLinkBySighup) {
    Pty pty(25, 80, Pty::Reader::later);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pty.master());  // the emulator's end is the parent's alone
        CursesTerminal t(pty.slave(), pty.slave());
        t.present(TextScreen{});
        if (t.waitKey().key != keys::linkLost) _exit(10);
        _exit(t.linkLostSignal() == SIGHUP ? 0 : 11);
    }
    pty.startReading();
    ASSERT_TRUE(waitForRaw(pty, true));
    pty.hangUp();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The screen the pty shows last is the main one: the alternate screen was
// left after it was last entered.
bool onMainScreen(const std::string& out) {
    const std::size_t entered = out.rfind("\033[?1049h");
    return entered == std::string::npos || out.rfind("\033[?1049l") > entered;
}

// Raises `signo` the n-th time the take or give-back reaches `step`.
struct StepSignal {
    TerminalStep step;
    int occurrence;  // from 1
    int signo;
};
StepSignal stepSignal{};
int stepsSeen = 0;
void raiseAtStep(TerminalStep step) {
    if (step == stepSignal.step && ++stepsSeen == stepSignal.occurrence)
        (void)std::raise(stepSignal.signo);
}

// No handler is cut into by another, half way through giving the terminal
// back: each runs with every handled signal blocked. (The race itself cannot
// be timed from here, so the masks are read back.)
TEST_F(CursesTerminalTest, EveryHandlerRunsWithTheHandledSignalsBlocked) {
    Pty pty(25, 80);
    CursesTerminal t(pty.slave(), pty.slave());
    const int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT,
                           SIGWINCH, SIGUSR1, SIGALRM, SIGRTMIN};
    for (const int s : handled) {
        struct sigaction sa {};
        ASSERT_EQ(sigaction(s, nullptr, &sa), 0);
        if (sa.sa_handler == SIG_IGN) continue;  // left ignored by whoever started the tests
        ASSERT_NE(sa.sa_handler, SIG_DFL) << strsignal(s);
        for (const int other : handled)
            EXPECT_TRUE(sigismember(&sa.sa_mask, other))
                << strsignal(other) << " can cut into the handler of " << strsignal(s);
    }
}

// A signal at any step of taking the terminal (the constructor, resume after
// suspend) or of giving it back (suspend, the destructor): a fatal one still
// ends the process with the terminal as it was found; a stop and a continue
// leave it taken or given back as the program had it at that moment.
TEST_F(CursesTerminalTest, ASignalAtAnyStepOfATakeOrAGiveBackLeavesTheTtyAsFound) {
    using S = TerminalStep;
    const struct {
        const char* where;
        S step;
        int occurrence;
    } points[] = {
        {"start, nothing changed yet", S::taking, 1},
        {"start, modes set", S::modesSet, 1},
        {"start, taken", S::taken, 1},
        {"suspend, nothing given back yet", S::givingBack, 1},
        {"suspend, bytes sent", S::bytesSent, 1},
        {"suspend, given back", S::givenBack, 1},
        {"resume, modes set", S::modesSet, 2},
        {"end, bytes sent", S::bytesSent, 2},
    };
    for (const auto& point : points) {
        for (const int signo : {SIGINT, SIGUSR1, SIGTSTP, SIGCONT}) {
            SCOPED_TRACE(std::string(point.where) + ", " + strsignal(signo));
            Pty pty(25, 80, Pty::Reader::later);
            const termios before = pty.mode();
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                (void)std::signal(signo, SIG_DFL);  // whatever the tests were started with
                stepSignal = {point.step, point.occurrence, signo};
                setTerminalStepHook(raiseAtStep);
                {
                    CursesTerminal t(pty.slave(), pty.slave());
                    t.present(TextScreen{});
                    t.suspend();
                    // Given back, as the program has it: a continue must not take it.
                    if (!sameMode(pty.mode(), before)) _exit(10);
                    t.present(TextScreen{});
                    if (sameMode(pty.mode(), before)) _exit(11);
                }
                _exit(0);
            }
            pty.startReading();
            int status = 0;
            for (;;) {
                ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
                if (!WIFSTOPPED(status)) break;
                // Stopped, the terminal is the shell's meanwhile.
                EXPECT_TRUE(sameMode(pty.mode(), before));
                kill(child, SIGCONT);
            }
            const bool fatal = signo == SIGINT || signo == SIGUSR1;
            if (fatal) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << status;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
            EXPECT_TRUE(sameMode(pty.mode(), before));
            EXPECT_TRUE(onMainScreen(pty.output()));
        }
    }
}

void someoneElsesHandler(int) {}
void aLaterHandler(int) {}

// Leaving puts back the handlers found, but only where the program's own are
// still installed: one that someone put in place of the program's meanwhile
// stays theirs.
TEST_F(CursesTerminalTest, LeavingPutsBackThePreviousHandlersOnlyWhereTheProgramsStillAre) {
    const int kept = SIGINT, replaced = SIGQUIT;
    struct sigaction original[2] = {};
    ASSERT_EQ(sigaction(kept, nullptr, &original[0]), 0);
    ASSERT_EQ(sigaction(replaced, nullptr, &original[1]), 0);
    ASSERT_NE(std::signal(kept, someoneElsesHandler), SIG_ERR);
    ASSERT_NE(std::signal(replaced, someoneElsesHandler), SIG_ERR);

    installSignalHandlers();
    const auto programs = std::signal(replaced, aLaterHandler);
    uninstallSignalHandlers();

    EXPECT_NE(programs, someoneElsesHandler);  // the program's was in place
    struct sigaction now {};
    ASSERT_EQ(sigaction(kept, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, someoneElsesHandler);  // put back
    ASSERT_EQ(sigaction(replaced, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, aLaterHandler);  // left to whoever set it
    ASSERT_EQ(sigaction(kept, &original[0], nullptr), 0);
    ASSERT_EQ(sigaction(replaced, &original[1], nullptr), 0);
}

// A step of the set-up that throws once the terminal is taken: what was
// taken is given back (the tty's modes and screen, the handlers), and a new
// terminal may start.
TEST_F(CursesTerminalTest, ASetUpThatThrowsAfterTakingTheTerminalGivesEverythingBack) {
    Pty pty(25, 80);
    const termios before = pty.mode();
    struct sigaction usr1Before {}, intBefore {};
    sigaction(SIGUSR1, nullptr, &usr1Before);
    sigaction(SIGINT, nullptr, &intBefore);
    setTerminalStepHook([](TerminalStep step) {
        if (step == TerminalStep::taken) throw std::runtime_error("a later step");
    });
    EXPECT_THROW(CursesTerminal(pty.slave(), pty.slave()), std::runtime_error);
    setTerminalStepHook(nullptr);
    EXPECT_TRUE(sameMode(pty.mode(), before));
    EXPECT_TRUE(onMainScreen(pty.output()));
    struct sigaction usr1After {}, intAfter {};
    sigaction(SIGUSR1, nullptr, &usr1After);
    sigaction(SIGINT, nullptr, &intAfter);
    EXPECT_EQ(usr1After.sa_handler, usr1Before.sa_handler);
    EXPECT_EQ(intAfter.sa_handler, intBefore.sa_handler);
    CursesTerminal again(pty.slave(), pty.slave());
}

// A terminal whose way back does not fit the room the signal handlers have
// is refused before the tty is touched, rather than given back in part.
TEST_F(CursesTerminalTest, AWayBackTooLongForTheHandlersIsRefused) {
    namespace fs = std::filesystem;
    if (std::system("command -v tic > /dev/null 2>&1") != 0) GTEST_SKIP() << "no tic";
    std::string pattern = (fs::temp_directory_path() / "brelta-terminfo-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "long.src") << "brelta-long|a terminal with a long way back,\n"
                                    << "\trmcup=\\E[?1049l" << std::string(600, 'x')
                                    << ", use=xterm-256color,\n";
    const std::string tic = "tic -o " + (dir / "db").string() + " " +
                            (dir / "long.src").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(tic.c_str()), 0);
    const char* old = std::getenv("TERMINFO");
    const std::string saved = old ? old : "";
    setenv("TERMINFO", (dir / "db").c_str(), 1);
    setenv("TERM", "brelta-long", 1);
    Pty pty(25, 80);
    const termios before = pty.mode();
    try {
        IgnoreLeaks curses;
        CursesTerminal t(pty.slave(), pty.slave());
        ADD_FAILURE() << "a terminal with a 600-byte way back was taken";
    } catch (const std::length_error& e) {
        EXPECT_TRUE(contains(e.what(), "too long")) << e.what();
    }
    EXPECT_TRUE(sameMode(pty.mode(), before));
    EXPECT_EQ(pty.output(), "");
    if (old)
        setenv("TERMINFO", saved.c_str(), 1);
    else
        unsetenv("TERMINFO");
    fs::remove_all(dir);
}

}  // namespace
