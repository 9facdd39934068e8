#include "screen/curses_terminal.h"

#include <curses.h>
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
#include <stdexcept>
#include <string>

#include "screen/cp437.h"
// curses defines these as macros; they clash with ordinary member names.
#undef timeout
#undef clear
#undef erase
#undef move
#undef refresh

namespace {

constexpr const char* mouseOn = "\033[?1000h\033[?1006h";
constexpr const char* mouseOff = "\033[?1006l\033[?1000l";
constexpr const char* pasteOn = "\033[?2004h";
constexpr const char* pasteOff = "\033[?2004l";
constexpr const char* shapeReset = "\033[0 q";
constexpr int pasteDelayMs = 1000;
constexpr const char* tooSmallNotice = "Brelta needs a terminal of at least 80 x 25";

// What the signal handlers need, prepared beforehand: they may only use
// async-signal-safe calls (write, tcsetattr, signal, raise, sigprocmask).
struct SignalState {
    volatile sig_atomic_t active = 0;  // the terminal is ours and needs restoring
    int inFd = 0, outFd = 1;
    int wakeRead = -1, wakeWrite = -1;  // self-pipe: resize and continue wake the key wait
    termios saved{};                    // as we found it
    termios program{};                  // as we run it
    char restore[512] = {};
    std::size_t restoreLen = 0;
    char start[256] = {};
    std::size_t startLen = 0;
};
SignalState sig;
CursesTerminal* instance = nullptr;

constexpr int fatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int allSignals[] = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV,  SIGBUS,
                              SIGFPE,  SIGILL, SIGABRT, SIGTSTP, SIGWINCH, SIGCONT};
struct sigaction previous[std::size(allSignals)];
bool installed[std::size(allSignals)] = {};

void writeAll(int fd, const char* s, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

void restoreFromSignal() {
    if (!sig.active) return;
    writeAll(sig.outFd, sig.restore, sig.restoreLen);
    tcsetattr(sig.inFd, TCSADRAIN, &sig.saved);
}

void wake() {
    int saved = errno;
    if (sig.wakeWrite >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(sig.wakeWrite, &c, 1);
    }
    errno = saved;
}

extern "C" void onFatalSignal(int signo) {
    restoreFromSignal();
    sig.active = 0;
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

extern "C" void onStop(int) {
    int saved = errno;
    bool ours = sig.active;
    restoreFromSignal();
    sig.active = 0;
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(SIGTSTP);
    // Continued: take the terminal again; the key wait repaints everything.
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &sa, nullptr);
    if (ours) {
        tcsetattr(sig.inFd, TCSADRAIN, &sig.program);
        writeAll(sig.outFd, sig.start, sig.startLen);
        sig.active = 1;
    }
    wake();
    errno = saved;
}

extern "C" void onWakeSignal(int) {
    wake();
}

void install(std::size_t i, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (sigaction(allSignals[i], &sa, &previous[i]) == 0) installed[i] = true;
}

void installHandlers() {
    for (std::size_t i = 0; i < std::size(allSignals); ++i) {
        int s = allSignals[i];
        bool crash = std::find(std::begin(crashSignals), std::end(crashSignals), s) !=
                     std::end(crashSignals);
        if (crash) {
            // Leave a sanitizer's or debugger's handler in place.
            struct sigaction current {};
            sigaction(s, nullptr, &current);
            if (current.sa_handler != SIG_DFL) continue;
        }
        bool fatal = crash || std::find(std::begin(fatalSignals), std::end(fatalSignals), s) !=
                                  std::end(fatalSignals);
        install(i, fatal ? onFatalSignal : s == SIGTSTP ? onStop : onWakeSignal);
    }
}

void uninstallHandlers() {
    for (std::size_t i = 0; i < std::size(allSignals); ++i) {
        if (installed[i]) sigaction(allSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

void atExitRestore() {
    if (instance) instance->suspend();
}

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

void append(char* buf, std::size_t cap, std::size_t& len, const char* s) {
    if (s == nullptr) return;
    std::size_t n = std::strlen(s);
    if (len + n >= cap) return;
    std::memcpy(buf + len, s, n);
    len += n;
}

int escDelayFromEnvironment() {
    const char* s = std::getenv("ESCDELAY");
    if (s == nullptr || *s == '\0') return 25;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (*end != '\0' || v < 0) return 25;
    return static_cast<int>(std::min(v, 10000L));
}

// PC colour number (blue 1, red 4, brown 6) to curses colour (red 1, blue 4, yellow 3).
constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A code page 437 byte where the terminal cannot show Unicode: the
// line-drawing set where it has the shape (double lines as single ones), an
// ASCII stand-in otherwise.
chtype narrowGlyph(std::uint8_t b) {
    // Bytes and the line-drawing character (as in terminfo's acsc) they take.
    struct Shape {
        const char* bytes;
        char acs;
    };
    static constexpr Shape shapes[] = {
        {"\xB3\xBA", 'x'},
        {"\xC4\xCD", 'q'},
        {"\xDA\xC9\xD5\xD6", 'l'},
        {"\xBF\xBB\xB8\xB7", 'k'},
        {"\xC0\xC8\xD4\xD3", 'm'},
        {"\xD9\xBC\xBE\xBD", 'j'},
        {"\xC3\xCC\xC6\xC7", 't'},
        {"\xB4\xB9\xB5\xB6", 'u'},
        {"\xC2\xCB\xD1\xD2", 'w'},
        {"\xC1\xCA\xCF\xD0", 'v'},
        {"\xC5\xCE\xD7\xD8", 'n'},
        {"\xB0\xB1\xB2", 'a'},
        {"\xDB\xDC\xDD\xDE\xDF", '0'},
        {"\x04", '`'},
        {"\x07\xF9\xFA", '~'},
        {"\x18\x1E", '-'},
        {"\x19\x1F", '.'},
        {"\x10\x1A", '+'},
        {"\x11\x1B", ','},
        {"\xF8", 'f'},
        {"\xF1", 'g'},
        {"\xF2", 'z'},
        {"\xF3", 'y'},
        {"\xE3", '{'},
        {"\x9C", '}'},
    };
    for (const Shape& s : shapes) {
        if (std::strchr(s.bytes, static_cast<char>(b)) != nullptr && b != 0) {
            return NCURSES_ACS(s.acs);
        }
    }
    if (b >= 0x20 && b < 0x7F) return b;
    static constexpr char low[] = " oo**o*.o.oo+!!*><|!PS-|^v><L-^v";
    static constexpr char high[] =
        "CueaaaaceeeiiiAA"
        "EaAooouuyOUcLYPf"
        "aiounNao?--%%!<>"
        "###|++++++|+++++"
        "++++-++++++++=++"
        "+++++++++++#####"
        "aBGpSsutFTOdfen8"
        "=+><()/~o..vn2# ";
    static_assert(sizeof low == 33 && sizeof high == 129);
    if (b < 0x20) return static_cast<chtype>(low[b]);
    if (b == 0x7F) return '^';
    return static_cast<chtype>(high[b - 0x80]);
}

}  // namespace

struct CursesTerminal::Curses {
    SCREEN* screen = nullptr;
    FILE* out = nullptr;
    FILE* in = nullptr;
    ~Curses() {
        if (screen) delscreen(screen);
        if (out) std::fclose(out);
        if (in) std::fclose(in);
    }
};

bool CursesTerminal::available() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

CursesTerminal::CursesTerminal(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
    if (instance) throw std::logic_error("only one curses terminal at a time");
    if (tcgetattr(inFd_, &sig.saved) != 0) throw std::runtime_error("not a terminal");

    if (const char* current = std::setlocale(LC_CTYPE, nullptr)) savedLocale_ = current;
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    decoder_ = KeyDecoder(utf8_);
    escDelay_ = escDelayFromEnvironment();

    int pipeFds[2];
    if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    sig.wakeRead = pipeFds[0];
    sig.wakeWrite = pipeFds[1];
    sig.inFd = inFd_;
    sig.outFd = outFd_;

    // Ours before curses starts, so that curses installs none of its own.
    installHandlers();

    curses_ = std::make_unique<Curses>();
    curses_->out = fdopen(dup(outFd_), "w");
    curses_->in = fdopen(dup(inFd_), "r");
    use_tioctl(TRUE);  // the window size the tty reports beats LINES and COLUMNS
    if (curses_->out && curses_->in) curses_->screen = newterm(nullptr, curses_->out, curses_->in);
    if (curses_->screen == nullptr) {
        curses_.reset();
        uninstallHandlers();
        ::close(sig.wakeRead);
        ::close(sig.wakeWrite);
        sig.wakeRead = sig.wakeWrite = -1;
        if (!savedLocale_.empty()) std::setlocale(LC_CTYPE, savedLocale_.c_str());
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot use the terminal type \"") +
                                 (term ? term : "") + "\"");
    }
    set_term(curses_->screen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // keys are read from the tty and decoded here
    typeahead(-1);          // curses must never read the input
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);

    // Raw input: every byte as typed, no signals from Ctrl-C, Ctrl-Z or
    // Ctrl-\, no flow control from Ctrl-S and Ctrl-Q, CR not turned into LF.
    tcgetattr(inFd_, &sig.program);
    sig.program.c_iflag &=
        ~(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | BRKINT | PARMRK);
    sig.program.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    sig.program.c_cflag = (sig.program.c_cflag & ~CSIZE) | CS8;
    sig.program.c_cc[VMIN] = 1;
    sig.program.c_cc[VTIME] = 0;
    tcsetattr(inFd_, TCSADRAIN, &sig.program);
    def_prog_mode();

    const char* noColor = std::getenv("NO_COLOR");
    colour_ = has_colors() && !(noColor && *noColor);
    if (colour_) {
        start_color();
        colours16_ = COLORS >= 16;
    }
    mouse_ = capability("kmous") != nullptr;
    shapes_ = capability("Ss") != nullptr;

    // The way back, ready for the signal handlers.
    sig.restoreLen = 0;
    if (mouse_) append(sig.restore, sizeof sig.restore, sig.restoreLen, mouseOff);
    append(sig.restore, sizeof sig.restore, sig.restoreLen, pasteOff);
    if (shapes_) append(sig.restore, sizeof sig.restore, sig.restoreLen, shapeReset);
    append(sig.restore, sizeof sig.restore, sig.restoreLen, capability("sgr0"));
    append(sig.restore, sizeof sig.restore, sig.restoreLen, capability("cnorm"));
    append(sig.restore, sizeof sig.restore, sig.restoreLen, capability("rmcup"));
    sig.startLen = 0;
    append(sig.start, sizeof sig.start, sig.startLen, capability("smcup"));
    if (mouse_) append(sig.start, sizeof sig.start, sig.startLen, mouseOn);
    append(sig.start, sizeof sig.start, sig.startLen, pasteOn);

    // Written straight to the tty; curses has nothing buffered at these points.
    send(mouse_ ? mouseOn : "");
    send(pasteOn);
    instance = this;
    sig.active = 1;
    static bool hooked = false;
    if (!hooked) hooked = std::atexit(atExitRestore) == 0;
}

CursesTerminal::~CursesTerminal() {
    suspend();
    sig.active = 0;
    instance = nullptr;
    curses_.reset();
    uninstallHandlers();
    ::close(sig.wakeRead);
    ::close(sig.wakeWrite);
    sig.wakeRead = sig.wakeWrite = -1;
    if (!savedLocale_.empty()) std::setlocale(LC_CTYPE, savedLocale_.c_str());
}

void CursesTerminal::suspend() {
    if (suspended_ || !curses_) return;
    send(mouse_ ? mouseOff : "");
    send(pasteOff);
    if (shapes_ && cursorShape_ >= 0) send(shapeReset);
    endwin();
    tcsetattr(inFd_, TCSADRAIN, &sig.saved);
    sig.active = 0;
    suspended_ = true;
}

void CursesTerminal::resume() {
    if (!suspended_) return;
    suspended_ = false;
    sig.active = 1;
    send(mouse_ ? mouseOn : "");
    send(pasteOn);
    cursorVisible_ = cursorShape_ = -1;
    clearok(curscr, TRUE);
    draw(true);  // the update after endwin puts curses' own modes back
}

void CursesTerminal::send(const char* s) const {
    if (s) writeAll(outFd_, s, std::strlen(s));
}

int CursesTerminal::rows() const {
    return LINES;
}
int CursesTerminal::cols() const {
    return COLS;
}

bool CursesTerminal::tooSmall() const {
    return LINES < TextScreen::rows || COLS < TextScreen::cols;
}

void CursesTerminal::present(const TextScreen& screen) {
    last_ = screen;
    havePresented_ = true;
    if (suspended_) {
        resume();
        return;
    }
    draw(false);
}

void CursesTerminal::draw(bool full) {
    if (tooSmall()) {
        drawNotice();
    } else {
        if (noticeShown_ || full) {
            werase(stdscr);
            shownValid_ = false;
            noticeShown_ = false;
        }
        top_ = (LINES - TextScreen::rows) / 2;
        left_ = (COLS - TextScreen::cols) / 2;
        for (int r = 1; r <= TextScreen::rows; ++r) {
            for (int c = 1; c <= TextScreen::cols; ++c) {
                Cell cell = last_.cell(r, c);
                Cell& shown = shown_[(r - 1) * TextScreen::cols + (c - 1)];
                if (shownValid_ && shown == cell) continue;
                drawCell(r, c, cell);
                shown = cell;
            }
        }
        shownValid_ = true;
        placeCursor(last_);
    }
    wnoutrefresh(stdscr);
    doupdate();
    // After the update, which has flushed curses' own output.
    if (wantedShape_ != cursorShape_ && wantedShape_ >= 0) {
        send(tiparm(capability("Ss"), wantedShape_));
        cursorShape_ = wantedShape_;
    }
}

void CursesTerminal::drawNotice() {
    if (!noticeShown_) {
        werase(stdscr);
        int len = static_cast<int>(std::strlen(tooSmallNotice));
        int col = std::max(0, (COLS - len) / 2);
        mvwaddnstr(stdscr, LINES / 2, col, tooSmallNotice, std::max(0, COLS - col));
        noticeShown_ = true;
        shownValid_ = false;
    }
    if (cursorVisible_ != 0) {
        if (cursorVisible_ < 0) curs_set(1);
        curs_set(0);
        cursorVisible_ = 0;
    }
}

short CursesTerminal::pairFor(int fg, int bg) {
    short& pair = pairs_[fg << 4 | bg];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        short f = static_cast<short>(pcToCurses[fg & 7] + (fg & 8 ? 8 : 0));
        short b = static_cast<short>(pcToCurses[bg & 7] + (bg & 8 ? 8 : 0));
        if (init_pair(nextPair_, f, b) == OK) pair = nextPair_++;
    }
    return pair;
}

void CursesTerminal::drawCell(int row, int col, Cell cell) {
    attr_t attr = A_NORMAL;
    short pair = 0;
    int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x0F;
    if (!colour_) {
        // The monochrome display: reverse, intensity and underline.
        int ink = fg & 7, paper = bg & 7;
        if (paper > ink)
            attr |= A_REVERSE;
        else if (ink == 1)
            attr |= A_UNDERLINE;
        if (fg & 8) attr |= A_BOLD;
    } else if (colours16_) {
        pair = pairFor(fg, bg);
    } else {
        // Eight colours: bold lends the bright foregrounds; bright
        // backgrounds fall back to their dark twins.
        pair = pairFor(fg & 7, bg & 7);
        if (fg & 8) attr |= A_BOLD;
    }
    int y = top_ + row - 1, x = left_ + col - 1;
    if (utf8_) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, attr, pair, nullptr);
        mvwadd_wch(stdscr, y, x, &cc);
    } else {
        mvwaddch(stdscr, y, x, narrowGlyph(cell.ch) | attr | COLOR_PAIR(pair));
    }
}

void CursesTerminal::placeCursor(const TextScreen& screen) {
    bool visible =
        screen.cursorVisible() && TextScreen::inside(screen.cursorRow(), screen.cursorCol());
    if (visible) {
        wmove(stdscr, top_ + screen.cursorRow() - 1, left_ + screen.cursorCol() - 1);
        if (shapes_) {
            // Blinking, as the PC cursor: underline, bar for the half block, block.
            int shape = 3;
            if (screen.cursorShape() == CursorShape::HalfBlock) shape = 5;
            if (screen.cursorShape() == CursorShape::FullBlock) shape = 1;
            wantedShape_ = shape;
        }
    }
    if ((visible ? 1 : 0) != cursorVisible_) {
        // After a stop or a suspend curses may believe in a state the
        // terminal no longer has, and curs_set skips what it thinks is set.
        if (cursorVisible_ < 0) curs_set(visible ? 0 : 1);
        curs_set(visible ? 1 : 0);
        cursorVisible_ = visible ? 1 : 0;
    }
}

void CursesTerminal::beep() {
    if (!suspended_) ::beep();
}

void CursesTerminal::onWake() {
    char buf[64];
    while (::read(sig.wakeRead, buf, sizeof buf) > 0) {
    }
    winsize ws{};
    if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS)) {
        resizeterm(ws.ws_row, ws.ws_col);
    }
    // A resize or a return from a stop: the terminal's contents are unknown.
    cursorVisible_ = cursorShape_ = -1;
    clearok(curscr, TRUE);
    noticeShown_ = false;
    if (havePresented_) {
        draw(true);
    } else {
        shownValid_ = false;
    }
}

void CursesTerminal::hangUp() {
    // The terminal went away: end as a hang-up does.
    suspend();
    std::raise(SIGHUP);
    std::_Exit(128 + SIGHUP);
}

KeyEvent CursesTerminal::waitKey() {
    for (;;) {
        if (std::optional<KeyEvent> e = readKey(-1)) return *e;
    }
}

std::optional<KeyEvent> CursesTerminal::readKey(int timeoutMs) {
    if (suspended_) resume();
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        while (!queue_.empty()) {
            KeyEvent e = queue_.front();
            queue_.pop_front();
            // Keys typed blind, while the notice covers the screen, are dropped.
            if (tooSmall()) continue;
            if (keys::isMouse(e.key)) {
                e.row -= top_;
                e.col -= left_;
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
        pollfd fds[2] = {{inFd_, POLLIN, 0}, {sig.wakeRead, POLLIN, 0}};
        int n = ::poll(fds, 2, wait);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            hangUp();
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
                bool blind = tooSmall();
                for (const KeyEvent& e :
                     decoder_.feed(std::string_view(buf, static_cast<std::size_t>(got)))) {
                    if (!blind) queue_.push_back(e);
                }
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                hangUp();
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            hangUp();
        }
    }
}
