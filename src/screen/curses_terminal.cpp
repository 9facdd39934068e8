#include "screen/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/curses_terminfo.h"
#include "screen/cursor_report.h"
#include "screen/terminal_signals.h"
#include "screen/too_small_notice.h"

// Last: terminfo's header defines every capability name as a macro.
#include <term.h>

namespace {

constexpr const char* mouseOn = "\033[?1000h\033[?1006h";
constexpr const char* mouseOff = "\033[?1006l\033[?1000l";
constexpr const char* pasteOn = "\033[?2004h";
constexpr const char* pasteOff = "\033[?2004l";
constexpr const char* shapeReset = "\033[0 q";
constexpr int pasteDelayMs = 1000;

CursesTerminal* instance = nullptr;

void atExitRestore() {
    if (instance) instance->suspend();
}

int escDelayFromEnvironment() {
    const char* s = std::getenv("ESCDELAY");
    if (s == nullptr || *s == '\0') return 25;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (*end != '\0' || v < 0) return 25;
    return static_cast<int>(std::min(v, 10000L));
}

bool nonEmpty(const char* s) {
    return s != nullptr && *s != '\0';
}

}  // namespace

// What the terminal can do, the screen writer for it, and the byte strings
// that take the terminal over and give it back (ready for the signal
// handlers, which cannot build them).
void CursesTerminal::prepareOutput(bool utf8) {
    // Colours as curses counts them: a number of colours and pairs, and a
    // way to set foreground and background.
    const char* noColor = std::getenv("NO_COLOR");
    bool colours = tigetnum("colors") >= 0 && tigetnum("pairs") >= 0 &&
                   ((hasCapability("setaf") && hasCapability("setab")) ||
                    (hasCapability("setf") && hasCapability("setb")) || hasCapability("scp"));
    colour_ = colours && !nonEmpty(noColor);
    // GNU screen (which names its session in STY) holds back an Esc while the
    // program inside asks for the mouse, until the next key comes: the mouse
    // is left to it, so that Esc works.
    const bool gnuScreen = nonEmpty(std::getenv("STY"));
    mouse_ = mouseUse_ == Mouse::whenPresent && hasCapability("kmous") && !gnuScreen;
    const bool shapes = hasCapability("Ss");  // cursor shapes by DECSCUSR
    bell_ = capability("bel");
    if (bell_.empty()) bell_ = "\a";
    writer_ = ScreenWriter(traitsFromTerminfo(utf8, colour_));
    auto [rows, cols] = terminalSize(outFd_);
    writer_.resize(rows, cols);

    // The way back.
    std::string restore;
    if (mouse_) restore += mouseOff;
    restore += pasteOff;
    if (shapes) restore += shapeReset;
    restore += writer_.traits().reset;
    restore += capability("cnorm");
    restore += capability("rmcup");
    // And the way in: the alternate screen, cursor keys as usual, the
    // line-drawing set ready, mouse and paste reports.
    std::string start;
    alternateScreen_ = !capability("smcup").empty() && !capability("rmcup").empty();
    start += capability("smcup");
    start += capability("rmkx");
    if (!utf8) start += capability("enacs");
    if (mouse_) start += mouseOn;
    start += pasteOn;
    prepareTerminalBytes(start, restore);
}

// terminfo may promise the repeat (CSI n b) while the terminal behind it
// cannot keep the promise: a multiplexer reached over ssh or sudo, which
// repeats no character or only single-byte ones. A run repeated where the
// terminal cannot leaves gaps, so the terminal is asked where a repeated
// character left the cursor. No answer in time counts as no repeat.
void CursesTerminal::probeRepeat() {
    TerminalTraits traits = writer_.traits();
    const bool askMultibyte = traits.utf8 && traits.repeatMultibyte;
    std::string ask = "\033[Hx\033[2b\033[6n";
    if (askMultibyte) ask += "\033[H\xe2\x96\x91\033[2b\033[6n";  // a light shade
    const std::size_t expected = askMultibyte ? 2 : 1;
    std::vector<int> reports;
    std::string typed;  // keys typed meanwhile, kept for the decoder
    try {
        send(ask);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (reports.size() < expected) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd fd{inFd_, POLLIN, 0};
            const int n = ::poll(&fd, 1, static_cast<int>(left.count()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || !(fd.revents & POLLIN)) break;
            char buf[256];
            const ssize_t got = ::read(inFd_, buf, sizeof buf);
            if (got <= 0) break;
            typed.append(buf, static_cast<std::size_t>(got));
            for (int col : takeCursorReports(typed)) reports.push_back(col);
        }
    } catch (const std::bad_alloc&) {
        reports.clear();
    }
    // The cursor stood on column 1 and three characters went out.
    traits.repeat = reports.size() >= 1 && reports[0] == 4;
    traits.repeatMultibyte = traits.repeat && reports.size() >= 2 && reports[1] == 4;
    writer_ = ScreenWriter(traits);  // the traits carry the terminal's size
    takeInput(typed);
}

void CursesTerminal::takeInput(std::string_view bytes) {
    const bool blind = tooSmall();
    for (const KeyEvent& e : decoder_.feed(bytes)) {
        if (!blind)
            queue_.push_back(e);
        else if (e.key == keys::ctrl('C'))
            quitFromNotice();
    }
}

namespace {

// Raw input: every byte as typed, no signals from Ctrl-C, Ctrl-Z or Ctrl-\,
// no flow control from Ctrl-S and Ctrl-Q, CR not turned into LF either way.
termios rawModes(termios t) {
    t.c_iflag &= ~(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | BRKINT | PARMRK);
    t.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    t.c_oflag &= ~OCRNL;
    t.c_cflag = (t.c_cflag & ~CSIZE) | CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

}  // namespace

CursesTerminal::Instance::Instance(CursesTerminal* terminal) {
    if (instance) throw std::logic_error("only one curses terminal at a time");
    instance = terminal;
}

CursesTerminal::Instance::~Instance() {
    instance = nullptr;
}

bool CursesTerminal::CtypeLocale::set() {
    if (const char* current = std::setlocale(LC_CTYPE, nullptr)) saved_ = current;
    set_ = true;
    // Without the user's locale the terminal is simply taken as not UTF-8.
    (void)std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

CursesTerminal::CtypeLocale::~CtypeLocale() {
    if (set_ && !saved_.empty()) (void)std::setlocale(LC_CTYPE, saved_.c_str());
}

CursesTerminal::CursesTerminal(int inFd, int outFd, Mouse mouse)
    : instance_(this), inFd_(inFd), outFd_(outFd), mouseUse_(mouse) {
    termios saved{};
    if (tcgetattr(inFd_, &saved) != 0) throw std::runtime_error("not a terminal");
    forgetLostLink();

    // Everything that may throw comes before the tty is touched; whatever
    // throws, the members give back what was taken so far.
    setUp();
    prepareTerminalModes(saved, rawModes(saved));
    handlers_.install({inFd_, outFd_, wakeWrite_.get()});
    tty_.take();
    if (writer_.traits().repeat) probeRepeat();
    static bool hooked = false;
    if (!hooked) hooked = std::atexit(atExitRestore) == 0;
}

// The terminal's entry, the locale, the key decoder, the wake pipe and the
// output; the tty itself is not touched yet.
void CursesTerminal::setUp() {
    terminfo_.load(outFd_);
    const bool utf8 = locale_.set();
    decoder_ = KeyDecoder(utf8);
    escDelay_ = escDelayFromEnvironment();

    int pipeFds[2];
    if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    wakeRead_.reset(pipeFds[0]);
    wakeWrite_.reset(pipeFds[1]);

    prepareOutput(utf8);
}

CursesTerminal::~CursesTerminal() {
    suspend();
}

void CursesTerminal::suspend() {
    if (!tty_.taken()) return;
    // A frame presented since the last key wait: on an alternate screen it
    // would never be seen, which shows at once what it hid; elsewhere it stays.
    if (unsent_ && !alternateScreen_ && !linkLostSignal()) draw();
    unsent_ = false;
    // The cursor to the bottom line first, where a terminal without an
    // alternate screen goes on.
    send("\033[" + std::to_string(rows()) + "H");
    tty_.giveBack();
    writer_.forget();
}

void CursesTerminal::resume() {
    if (tty_.taken()) return;
    tty_.take();
    auto [rows, cols] = terminalSize(outFd_);
    writer_.resize(rows, cols);
    noticeShown_ = false;
    draw();
}

void CursesTerminal::send(const std::string& s) const {
    writeAllOrGiveUp(outFd_, s.data(), s.size());
}

void CursesTerminal::present(const TextScreen& screen) {
    last_ = screen;
    havePresented_ = true;
    // No one to show it to, or (SIGTERM) no more to show: the program is ending.
    if (linkLostSignal()) return;
    if (!tty_.taken()) {
        resume();
        return;
    }
    draw();
}

// Held until the program next waits for a key or beeps, so that a frame the
// terminal would never show is not sent.
void CursesTerminal::presentLast(const TextScreen& screen) {
    last_ = screen;
    havePresented_ = true;
    unsent_ = true;
}

void CursesTerminal::draw() {
    unsent_ = false;
    out_.clear();
    if (tooSmall()) {
        if (!noticeShown_) writer_.notice(tooSmallNoticeLines(rows(), cols()), out_);
        noticeShown_ = true;
    } else {
        noticeShown_ = false;
        writer_.frame(last_, out_);
    }
    send(out_);
}

void CursesTerminal::beep() {
    if (!tty_.taken() || linkLostSignal()) return;
    if (unsent_) draw();
    send(bell_);
}

void CursesTerminal::onWake() {
    char buf[64];
    while (::read(wakeRead_.get(), buf, sizeof buf) > 0) {
    }
    // A resize or a return from a stop: the terminal's contents are unknown.
    auto [rows, cols] = terminalSize(outFd_);
    writer_.resize(rows, cols);
    noticeShown_ = false;
    if (havePresented_ && !linkLostSignal()) draw();
}

void CursesTerminal::quitFromNotice() {
    // The notice hides the program, so its keys are dropped; with Ctrl-C no
    // signal (raw mode), this is the way out of a terminal that cannot grow.
    suspend();
    endBySignal(SIGINT);
}

int CursesTerminal::linkLostSignal() const {
    if (int signo = ::linkLostSignal(); signo != 0) return signo;
    return inputGone_ ? SIGHUP : 0;
}

void CursesTerminal::loseInput() {
    // The terminal went away: the same loss as a hang-up. Nothing is read
    // from then on, so half a key sequence is never finished (a lone Esc
    // would leave the form as the user's Esc).
    inputGone_ = true;
}

KeyEvent CursesTerminal::waitKey() {
    for (;;) {
        if (std::optional<KeyEvent> e = readKey(-1)) return *e;
    }
}

std::optional<KeyEvent> CursesTerminal::readKey(int timeoutMs) {
    if (!tty_.taken() && !linkLostSignal()) resume();
    if (unsent_ && tty_.taken() && !linkLostSignal()) draw();
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // Keys read before the link went still count; the loss comes after them.
        if (queue_.empty() && linkLostSignal()) return KeyEvent{keys::linkLost, 0, 0};
        while (!queue_.empty()) {
            KeyEvent e = queue_.front();
            queue_.pop_front();
            // Keys typed blind, while the notice covers the screen, are dropped.
            if (tooSmall()) continue;
            if (keys::isMouse(e.key)) {
                e.row -= writer_.top();
                e.col -= writer_.left();
                if (!TextScreen::inside(e.row, e.col)) continue;
            }
            return e;
        }
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
        }
        bool sequenceWait = false;
        if (decoder_.pending()) {
            int held = decoder_.pasting() ? pasteDelayMs : escDelay_;
            if (wait < 0 || held <= wait) {
                wait = held;
                sequenceWait = true;
            }
        }
        pollfd fds[2] = {{inFd_, POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
        int n = ::poll(fds, 2, wait);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            loseInput();
            continue;
        }
        if (n == 0) {
            if (sequenceWait) {
                for (const KeyEvent& e : decoder_.timeout()) queue_.push_back(e);
                continue;
            }
            return std::nullopt;
        }
        // A resize first: keys read with it may have been typed after it.
        if (fds[1].revents & POLLIN) onWake();
        if (fds[0].revents & POLLIN) {
            char buf[4096];
            ssize_t got = ::read(inFd_, buf, sizeof buf);
            if (got > 0) {
                takeInput(std::string_view(buf, static_cast<std::size_t>(got)));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                loseInput();
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            loseInput();
        }
    }
}
