#include "screen/screen_writer.h"

#include <algorithm>
#include <cstring>

#include "text/cp437.h"

namespace {

// PC colour number (blue 1, red 4, brown 6) to terminal colour (red 1, blue 4, yellow 3).
constexpr std::int8_t pcToTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The line-drawing letter (as in terminfo's acsc) for a code page 437 byte
// the terminal can only show through its line-drawing set; 0 for none.
// Double lines become single ones, shades and blocks the board and the block.
char lineDrawingLetter(std::uint8_t b) {
    struct Shape {
        const char* bytes;
        char letter;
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
        {"\xB0\xB1", 'a'},
        // The dark shade as a block, so a scroll bar's slider stands out from its track.
        {"\xB2\xDB\xDC\xDD\xDE\xDF", '0'},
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
    if (b == 0) return 0;
    for (const Shape& s : shapes) {
        if (std::strchr(s.bytes, static_cast<char>(b)) != nullptr) return s.letter;
    }
    return 0;
}

// What a line-drawing letter looks like in plain ASCII, for terminals whose
// line-drawing set lacks it (the stand-ins curses uses).
char lineDrawingStandIn(char letter) {
    static constexpr char letters[] = "lmkjtuvwn`qxafg0~,y+z.-{}";
    static constexpr char standIns[] = "++++++++++-|:'##o<<>>v^*f";
    static_assert(sizeof letters == sizeof standIns);
    const char* at = std::strchr(letters, letter);
    return at != nullptr && letter != 0 ? standIns[at - letters] : '?';
}

// An ASCII stand-in for the other bytes outside printable ASCII.
char asciiStandIn(std::uint8_t b) {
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
    if (b < 0x20) return low[b];
    if (b < 0x7F) return static_cast<char>(b);
    if (b == 0x7F) return '^';
    return high[b - 0x80];
}

void appendNumber(std::string& out, int n) {
    char buf[12];
    int len = 0;
    do {
        buf[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out += buf[--len];
}

// CSI n <final>; the count left out where it is 1, the default.
std::string csi(int n, char final) {
    std::string s = "\033[";
    if (n != 1) appendNumber(s, n);
    s += final;
    return s;
}

std::string cursorAddress(int row, int col) {
    std::string s = "\033[";
    if (row != 1 || col != 1) appendNumber(s, row);
    if (col != 1) {
        s += ';';
        appendNumber(s, col);
    }
    s += 'H';
    return s;
}

void keepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

std::array<std::string, 16> ansiColours(int dark, int bright) {
    std::array<std::string, 16> params;
    for (int i = 0; i < 16; ++i) params[i] = std::to_string(i < 8 ? dark + i : bright + i - 8);
    return params;
}

ScreenWriter::ScreenWriter(const TerminalTraits& traits) : traits_(traits) {
    buildGlyphs();
    blank_ = penFor(0x07);
    resize(traits.rows, traits.cols);
}

void ScreenWriter::buildGlyphs() {
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyphs_[b];
        auto byte = static_cast<std::uint8_t>(b);
        if (traits_.utf8) {
            std::string s = utf8(cp437ToUnicode(byte));
            g.size = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), g.bytes.size()));
            std::memcpy(g.bytes.data(), s.data(), g.size);
            continue;
        }
        g.size = 1;
        char letter = lineDrawingLetter(byte);
        if (letter == 0) {
            g.bytes[0] = asciiStandIn(byte);
            continue;
        }
        // The terminal's own byte for the letter, if its set has one.
        const std::string& acs = traits_.lineDrawing;
        g.bytes[0] = lineDrawingStandIn(letter);
        if (traits_.lineDrawingOn.empty()) continue;
        for (std::size_t i = 0; i + 1 < acs.size(); i += 2) {
            if (acs[i] == letter) {
                g.bytes[0] = acs[i + 1];
                g.lineDrawing = true;
                break;
            }
        }
    }
}

void ScreenWriter::resize(int rows, int cols) {
    traits_.rows = rows;
    traits_.cols = cols;
    top_ = std::max(0, (rows - TextScreen::rows) / 2);
    left_ = std::max(0, (cols - TextScreen::cols) / 2);
    forget();
}

bool ScreenWriter::tooSmall() const {
    return traits_.rows < TextScreen::rows || traits_.cols < TextScreen::cols;
}

void ScreenWriter::forget() {
    cellsKnown_ = false;
    penKnown_ = false;
    charset_ = -1;
    cursorKnown_ = false;
    visible_ = -1;
    shape_ = -1;
}

ScreenWriter::Pen ScreenWriter::penFor(std::uint8_t attr) const {
    Pen p;
    int fg = attr & 0x0F, bg = attr >> 4;
    switch (traits_.colours) {
        case ColourDepth::Monochrome: {
            // The monochrome display: reverse, intensity and underline.
            int ink = fg & 7, paper = bg & 7;
            if (paper > ink)
                p.reverse = true;
            else if (ink == 1)
                p.underline = true;
            p.bold = (fg & 8) != 0;
            break;
        }
        case ColourDepth::Eight:
            // Bold lends the bright foregrounds; bright backgrounds fall
            // back to their dark twins.
            p.fg = pcToTerminal[fg & 7];
            p.bg = pcToTerminal[bg & 7];
            p.bold = (fg & 8) != 0;
            break;
        case ColourDepth::Sixteen:
            p.fg = static_cast<std::int8_t>(pcToTerminal[fg & 7] + (fg & 8));
            p.bg = static_cast<std::int8_t>(pcToTerminal[bg & 7] + (bg & 8));
            break;
    }
    return p;
}

bool ScreenWriter::sameLook(Cell cell) const {
    if (!penKnown_ || penFor(cell.attr) != pen_) return false;
    return traits_.utf8 || charset_ == (glyphs_[cell.ch].lineDrawing ? 1 : 0);
}

void ScreenWriter::setLook(Cell cell, std::string& out) {
    if (!traits_.utf8) {
        int set = glyphs_[cell.ch].lineDrawing ? 1 : 0;
        if (charset_ != set) {
            out += set ? traits_.lineDrawingOn : traits_.lineDrawingOff;
            charset_ = set;
        }
    }
    setPen(penFor(cell.attr), out);
}

// The bytes setLook would send for the cell.
std::size_t ScreenWriter::lookCost(Cell cell) const {
    std::size_t n = penSequence(penFor(cell.attr)).size();
    if (!traits_.utf8 && charset_ != (glyphs_[cell.ch].lineDrawing ? 1 : 0))
        n += glyphs_[cell.ch].lineDrawing ? traits_.lineDrawingOn.size()
                                          : traits_.lineDrawingOff.size();
    return n;
}

// What takes the terminal's attributes to `want`; empty when they are so.
std::string ScreenWriter::penSequence(Pen want) const {
    if (penKnown_ && want == pen_) return {};
    Pen from = pen_;
    std::string params;
    auto add = [&params](std::string_view p) {
        if (!params.empty()) params += ';';
        params += p;
    };
    // Switching an attribute off takes a reset; everything wanted follows it.
    bool off = !penKnown_ || (from.bold && !want.bold) || (from.underline && !want.underline) ||
               (from.reverse && !want.reverse) || (from.fg >= 0 && want.fg < 0) ||
               (from.bg >= 0 && want.bg < 0);
    if (off) {
        add("0");
        from = Pen{};
    }
    if (want.bold && !from.bold) add("1");
    if (want.underline && !from.underline) add("4");
    if (want.reverse && !from.reverse) add("7");
    if (want.fg != from.fg) add(traits_.foreground[want.fg]);
    if (want.bg != from.bg) add(traits_.background[want.bg]);
    return "\033[" + params + "m";
}

void ScreenWriter::setPen(Pen want, std::string& out) {
    out += penSequence(want);
    pen_ = want;
    penKnown_ = true;
}

// Everything blank, in white on black where there are colours (as on the PC,
// also in the margins of a larger terminal).
void ScreenWriter::clearAll(std::string& out) {
    out += traits_.reset;
    pen_ = Pen{};
    penKnown_ = true;
    charset_ = traits_.utf8 ? 0 : -1;
    setPen(blank_, out);
    out += "\033[H\033[2J";
    row_ = col_ = 1;
    cursorKnown_ = true;
    if (!traits_.backColourErase && blank_ != Pen{}) blankMargins(out);
}

// Where erasing leaves the terminal's own background: the margins written
// blank, cell by cell.
void ScreenWriter::blankMargins(std::string& out) {
    for (int row = 1; row <= traits_.rows; ++row) {
        if (row <= top_ || row > top_ + TextScreen::rows) {
            blankRun(row, 1, traits_.cols, out);
        } else {
            blankRun(row, 1, left_, out);
            blankRun(row, left_ + TextScreen::cols + 1, traits_.cols, out);
        }
    }
}

// Blanks on terminal row `row` from column `from` to `to`, both included.
void ScreenWriter::blankRun(int row, int from, int to, std::string& out) {
    if (traits_.lastCellScrolls && row == traits_.rows) to = std::min(to, traits_.cols - 1);
    if (to < from) return;
    moveTo(row, from, out);
    int n = to - from + 1;
    std::string repeat = csi(n - 1, 'b');
    if (traits_.repeat && n > 1 && repeat.size() < static_cast<std::size_t>(n - 1)) {
        out += ' ';
        out += repeat;
    } else {
        out.append(static_cast<std::size_t>(n), ' ');
    }
    col_ = to + 1;
    if (col_ > traits_.cols) cursorKnown_ = false;
}

// The cells of terminal row `row` from column `from` up to `to` written again
// as they stand, if that is possible without changing attributes and costs
// fewer than `limit` bytes.
bool ScreenWriter::rewrite(int row, int from, int to, std::size_t limit, std::string& bytes) const {
    int r = row - top_;
    if (!cellsKnown_ || r < 1 || r > TextScreen::rows) return false;
    bytes.clear();
    for (int x = from; x < to; ++x) {
        int c = x - left_;
        if (c < 1 || c > TextScreen::cols) return false;
        Cell cell = shown_[index(r, c)];
        if (!sameLook(cell)) return false;
        put(glyphs_[cell.ch], bytes);
        if (bytes.size() >= limit) return false;
    }
    return true;
}

// The cheapest way along terminal row `row` from column `from` to `to`.
std::string ScreenWriter::across(int row, int from, int to) const {
    if (from == to) return {};
    std::string best;
    if (to > from) {
        best = csi(to - from, 'C');
        std::string again;
        if (rewrite(row, from, to, best.size(), again)) best = std::move(again);
    } else {
        int n = from - to;
        best = n < 4 ? std::string(static_cast<std::size_t>(n), '\b') : csi(n, 'D');
    }
    if (traits_.columnAddress) keepShorter(best, csi(to, 'G'));
    if (to < from && best.size() > 1) {
        // Back to the margin first.
        std::string fromMargin = "\r";
        if (to > 1) {
            std::string step = csi(to - 1, 'C'), again;
            if (rewrite(row, 1, to, step.size(), again)) step = std::move(again);
            fromMargin += step;
        }
        keepShorter(best, std::move(fromMargin));
    }
    return best;
}

void ScreenWriter::moveTo(int row, int col, std::string& out) {
    if (cursorKnown_ && row == row_ && col == col_) return;
    std::string best = cursorAddress(row, col);
    if (cursorKnown_) {
        std::string vertical;
        if (row != row_) {
            vertical = row > row_ ? csi(row - row_, 'B') : csi(row_ - row, 'A');
            if (traits_.rowAddress) keepShorter(vertical, csi(row, 'd'));
        }
        if (vertical.size() < best.size()) keepShorter(best, vertical + across(row, col_, col));
    }
    out += best;
    row_ = row;
    col_ = col;
    cursorKnown_ = true;
}

// A blank whose look an erase gives: no underline or reverse, which would
// show on it, and the background the erase paints.
bool ScreenWriter::erasable(Cell cell) const {
    const Glyph& g = glyphs_[cell.ch];
    if (g.size != 1 || g.bytes[0] != ' ' || g.lineDrawing) return false;
    const Pen p = penFor(cell.attr);
    return !p.reverse && !p.underline && (traits_.backColourErase || p.bg < 0);
}

// Erasing beyond the screen's right edge (or below it) keeps the margins blank.
bool ScreenWriter::eraseKeepsMargins(Cell cell) const {
    return penFor(cell.attr).bg == blank_.bg;
}

// Erases the run of the erasable blank at cell c of row r (up to `to`) where
// an erase (to the end of the line, or of so many characters) costs fewer
// bytes than writing the blanks: the cell after the erased ones, or 0 when
// writing them is cheaper.
int ScreenWriter::eraseRun(const TextScreen& screen, int r, int c, int to, std::string& out) {
    const Cell want = screen.cell(r, c);
    // The run of this blank, and its last cell that changed.
    int end = c, last = c;
    while (end < to && screen.cell(r, end + 1) == want) {
        ++end;
        if (!cellsKnown_ || shown_[index(r, end)] != want) last = end;
    }
    const int n = last - c + 1;
    // Writing takes the blank's own look; an erase only its background.
    const Pen pen = penFor(want.attr);
    const bool penServes =
        penKnown_ && !pen_.reverse && (!traits_.backColourErase || pen_.bg == pen.bg);
    std::size_t writing = lookCost(want) + static_cast<std::size_t>(n);
    if (traits_.repeat && n > 1)
        writing = std::min(writing, lookCost(want) + 1 + csi(n - 1, 'b').size());
    const std::size_t erasing = penServes ? 0 : lookCost(want);
    const bool toEnd = end == TextScreen::cols && traits_.eraseLine &&
                       (left_ + TextScreen::cols == traits_.cols || eraseKeepsMargins(want));
    std::string erase;
    if (toEnd && erasing + 3 < writing) {
        erase = "\033[K";
        last = TextScreen::cols;
    } else if (traits_.eraseChars && n > 1 &&
               erasing + csi(n, 'X').size() + csi(n, 'C').size() < writing) {
        // Counting the step over the run the cursor still has to make.
        erase = csi(n, 'X');
    }
    if (erase.empty()) return 0;
    moveTo(top_ + r, left_ + c, out);
    if (!penServes) setPen(pen, out);
    out += erase;
    for (int k = c; k <= last; ++k) shown_[index(r, k)] = want;
    return last + 1;
}

void ScreenWriter::writeRow(const TextScreen& screen, int r, std::string& out, int from, int to) {
    const int row = top_ + r;
    // The bottom-right cell of a terminal that scrolls when it is written.
    const int unsafe = traits_.lastCellScrolls && row == traits_.rows ? traits_.cols - left_
                                                                      : TextScreen::cols + 1;
    for (int c = from; c <= to;) {
        Cell want = screen.cell(r, c);
        Cell& shown = shown_[index(r, c)];
        if (cellsKnown_ && shown == want) {
            ++c;
            continue;
        }
        const int col = left_ + c;
        if ((traits_.eraseLine || traits_.eraseChars) && erasable(want)) {
            if (const int next = eraseRun(screen, r, c, to, out); next > 0) {
                c = next;
                continue;
            }
        }
        if (c == unsafe && traits_.autoWrapOff.empty()) {
            shown = want;  // cannot be written without scrolling: left as it is
            ++c;
            continue;
        }
        moveTo(row, col, out);
        setLook(want, out);
        const Glyph& g = glyphs_[want.ch];
        int count = 1;
        if (g.size == 1 ? traits_.repeat : traits_.repeatMultibyte) {
            // The run of this cell, up to its last cell that changed.
            int last = c;
            for (int e = c + 1; e <= to && e != unsafe && screen.cell(r, e) == want; ++e) {
                if (!cellsKnown_ || shown_[index(r, e)] != want) last = e;
            }
            std::string repeat = csi(last - c, 'b');
            if (last > c && repeat.size() < static_cast<std::size_t>(last - c) * g.size) {
                put(g, out);
                out += repeat;
                count = last - c + 1;
            }
        }
        if (count == 1) {
            if (c == unsafe) out += traits_.autoWrapOff;
            put(g, out);
            if (c == unsafe) out += traits_.autoWrapOn;
        }
        for (int k = 0; k < count; ++k) shown_[index(r, c + k)] = want;
        col_ = col + count;
        // Past the last column the cursor waits to wrap: where it stands
        // depends on the terminal.
        if (col_ > traits_.cols) cursorKnown_ = false;
        c += count;
    }
}

// Where the screen ends in a run of one erasable blank, and erasing to the
// end of the terminal keeps its margins: the index (from 1) of the run's
// first cell the terminal does not show yet; 0 for none.
int ScreenWriter::blankTail(const TextScreen& screen) const {
    if (!traits_.eraseBelow) return 0;
    const Cell blank = screen.cell(TextScreen::rows, TextScreen::cols);
    if (!erasable(blank)) return 0;
    const bool margins = top_ + TextScreen::rows < traits_.rows || left_ > 0 ||
                         left_ + TextScreen::cols < traits_.cols;
    if (margins && !eraseKeepsMargins(blank)) return 0;
    auto at = [&screen](int i) {
        return screen.cell((i - 1) / TextScreen::cols + 1, (i - 1) % TextScreen::cols + 1);
    };
    // Cells of the run the terminal shows already need no erasing.
    int first = TextScreen::rows * TextScreen::cols, changed = 0;
    for (;;) {
        if (!cellsKnown_ || shown_[first - 1] != blank) changed = first;
        if (first == 1 || at(first - 1) != blank) break;
        --first;
    }
    return changed;
}

// Erases from screen cell (r, c) to the end of the terminal in the look of
// the screen's last cell.
void ScreenWriter::eraseBelowFrom(const TextScreen& screen, int r, int c, std::string& out) {
    const Cell blank = screen.cell(TextScreen::rows, TextScreen::cols);
    moveTo(top_ + r, left_ + c, out);
    setPen(penFor(blank.attr), out);
    out += "\033[J";
    for (int i = index(r, c); i < TextScreen::rows * TextScreen::cols; ++i) shown_[i] = blank;
}

void ScreenWriter::placeCursor(const TextScreen& screen, std::string& out) {
    moveTo(top_ + screen.cursorRow(), left_ + screen.cursorCol(), out);
    int shape = static_cast<int>(screen.cursorShape());
    const std::string& sequence = traits_.cursorShapes[static_cast<std::size_t>(shape)];
    if (!sequence.empty() && shape != shape_) {
        out += sequence;
        shape_ = shape;
    }
    if (visible_ != 1) {
        out += traits_.showCursor;
        visible_ = 1;
    }
}

void ScreenWriter::frame(const TextScreen& screen, std::string& out) {
    if (tooSmall()) return;
    if (!cellsKnown_) clearAll(out);
    bool visible =
        screen.cursorVisible() && TextScreen::inside(screen.cursorRow(), screen.cursorCol());
    // Hidden before drawing, so it is not seen running over the screen.
    if (!visible && visible_ != 0) {
        out += traits_.hideCursor;
        visible_ = 0;
    }
    const int tail = blankTail(screen);
    const int tailRow = tail ? (tail - 1) / TextScreen::cols + 1 : TextScreen::rows + 1;
    for (int r = 1; r < tailRow; ++r) writeRow(screen, r, out);
    if (tail) {
        // The rest cell by cell or erased at one go, whichever is shorter.
        const int tailCol = (tail - 1) % TextScreen::cols + 1;
        ScreenWriter cellwise = *this;
        std::string written;
        for (int r = tailRow; r <= TextScreen::rows; ++r) cellwise.writeRow(screen, r, written);
        std::string erased;
        writeRow(screen, tailRow, erased, 1, tailCol - 1);
        eraseBelowFrom(screen, tailRow, tailCol, erased);
        if (written.size() <= erased.size()) {
            *this = std::move(cellwise);
            out += written;
        } else {
            out += erased;
        }
    }
    cellsKnown_ = true;
    if (visible) {
        placeCursor(screen, out);
    } else if (TextScreen::inside(screen.cursorRow(), screen.cursorCol())) {
        // A hidden cursor still has its place: screen readers follow it.
        moveTo(top_ + screen.cursorRow(), left_ + screen.cursorCol(), out);
    }
}

void ScreenWriter::notice(const std::vector<std::string>& lines, std::string& out) {
    clearAll(out);
    const int count = static_cast<int>(lines.size());
    const int top = std::max(1, traits_.rows / 2 + 1 - count / 2);
    for (int i = 0; i < count && top + i <= traits_.rows; ++i) {
        const std::string& text = lines[static_cast<std::size_t>(i)];
        const int row = top + i;
        // Short of the bottom-right cell where writing it would scroll.
        const int width = traits_.cols - (traits_.lastCellScrolls && row == traits_.rows ? 1 : 0);
        int len = static_cast<int>(std::min<std::size_t>(text.size(), std::max(width, 0)));
        int col = std::max(0, (traits_.cols - len) / 2);
        out += cursorAddress(row, col + 1);
        out += text.substr(0, static_cast<std::size_t>(std::max(0, std::min(len, width - col))));
    }
    if (visible_ != 0) out += traits_.hideCursor;
    visible_ = 0;
    cellsKnown_ = false;
    cursorKnown_ = false;
}
