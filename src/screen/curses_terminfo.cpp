#include "screen/curses_terminfo.h"

#include <sys/ioctl.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "text/visible_text.h"

// Last: terminfo's header defines every capability name as a macro.
#include <term.h>

namespace {

// What tigetstr gives for a name that is no string capability.
// NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's own marker, a pointer of -1
const char* const notAString = reinterpret_cast<const char*>(-1);

}  // namespace

void TerminfoEntry::load(int fd) {
    const char* term = std::getenv("TERM");
    // TERM comes from outside: shown, never obeyed, in the message.
    const std::string type = "\"" + visibleText(term ? term : "") + "\"";
    int status = 0;
    loaded_ = true;  // a failed read may leave half an entry behind too
    if (setupterm(nullptr, fd, &status) != 0)  // 0: OK
        throw std::runtime_error("cannot use the terminal type " + type);
    // A full screen needs a cursor that can go anywhere (not so on "dumb").
    if (!hasCapability("cup"))
        throw std::runtime_error("the terminal type " + type + " cannot place the cursor");
}

TerminfoEntry::~TerminfoEntry() {
    if (loaded_ && cur_term != nullptr) del_curterm(cur_term);
}

std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == notAString) return {};
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

bool hasCapability(const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != notAString;
}

namespace {

// A parameterised capability with its arguments, or "" when the terminal lacks it.
template <typename... Args>
std::string expanded(const char* name, Args... args) {
    std::string format = capability(name);
    if (format.empty()) return {};
    const char* s = tiparm(format.c_str(), args...);
    return s ? s : "";
}

bool nonEmpty(const char* s) {
    return s != nullptr && *s != '\0';
}

// The SGR parameters of a colour sequence ("\e[31m" gives "31"), or "" when
// the sequence has another form.
std::string sgrParameters(const std::string& s) {
    if (s.size() < 4 || s.compare(0, 2, "\033[") != 0 || s.back() != 'm') return {};
    std::string params = s.substr(2, s.size() - 3);
    if (params.find_first_not_of("0123456789;") != std::string::npos) return {};
    return params;
}

}  // namespace

// What the terminal can do, from its terminfo entry.
TerminalTraits traitsFromTerminfo(bool utf8, bool colour) {
    TerminalTraits t;
    t.utf8 = utf8;
    t.colours = ColourDepth::Monochrome;
    if (colour) {
        t.colours = tigetnum("colors") >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
        int n = t.colours == ColourDepth::Sixteen ? 16 : 8;
        // The terminal's own colour sequences, where they take the usual form.
        for (int i = 0; i < n; ++i) {
            std::string fg = sgrParameters(expanded("setaf", i));
            std::string bg = sgrParameters(expanded("setab", i));
            if (!fg.empty()) t.foreground[i] = fg;
            if (!bg.empty()) t.background[i] = bg;
        }
    }
    // Inside tmux or screen the terminal is theirs, whatever TERM claims:
    // tmux repeats only single-byte characters, screen none.
    bool tmux = nonEmpty(std::getenv("TMUX")), screen = nonEmpty(std::getenv("STY"));
    t.repeat = expanded("rep", 'x', 5) == "x\033[4b" && !screen;
    t.repeatMultibyte = t.repeat && !tmux;
    t.columnAddress = expanded("hpa", 4) == "\033[5G";
    t.rowAddress = expanded("vpa", 4) == "\033[5d";
    t.backColourErase = tigetflag("bce") > 0;
    t.eraseBelow = capability("ed") == "\033[J";
    t.eraseLine = capability("el") == "\033[K";
    t.eraseChars = expanded("ech", 5) == "\033[5X";
    t.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    t.autoWrapOff = capability("rmam");
    t.autoWrapOn = capability("smam");
    if (t.autoWrapOn.empty()) t.autoWrapOff.clear();
    t.reset = capability("sgr0");
    if (t.reset.empty()) t.reset = "\033[m";
    t.hideCursor = capability("civis");
    t.showCursor = capability("cnorm");
    if (hasCapability("Ss")) {
        // Blinking, as the PC cursor: underline, bar for the half block, block.
        t.cursorShapes[static_cast<int>(CursorShape::Underline)] = expanded("Ss", 3);
        t.cursorShapes[static_cast<int>(CursorShape::HalfBlock)] = expanded("Ss", 5);
        t.cursorShapes[static_cast<int>(CursorShape::FullBlock)] = expanded("Ss", 1);
    }
    t.lineDrawingOn = capability("smacs");
    t.lineDrawingOff = capability("rmacs");
    t.lineDrawing = capability("acsc");
    if (t.lineDrawingOff.empty()) t.lineDrawingOn.clear();
    return t;
}

// The terminal's size as the tty reports it, else as terminfo gives it.
std::pair<int, int> terminalSize(int fd) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        return {ws.ws_row, ws.ws_col};
    int r = tigetnum("lines"), c = tigetnum("cols");
    return {r > 0 ? r : 24, c > 0 ? c : 80};
}
