#pragma once
// The bytes that bring a terminal from what it shows to the next frame of the
// virtual screen. The writer remembers what it last sent (the cells, the
// character attributes the terminal has set, where its cursor stands, whether
// the cursor is shown and in which shape) and sends only the difference, as
// cheaply as it can: changed cells only, the shortest cursor move (or simply
// writing on, or writing again what a cell already shows when that is
// shorter), attributes only when they change and foreground and background in
// one sequence, runs of one glyph by the terminal's repeat control, runs of
// blanks by its erase controls where these give the same look. The cursor
// goes where the screen has it, shown or hidden: screen readers follow it.
//
// The controls are the ANSI (ECMA-48) ones every terminal with a terminfo
// entry worth using understands; TerminalTraits says which of the optional
// ones the terminal has. No terminal, no curses here: the curses terminal
// fills the traits from terminfo and writes the bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/text_screen.h"

enum class ColourDepth { Monochrome, Eight, Sixteen };

// SGR parameters of the terminal colours 0 to 15 (curses numbering: red 1,
// blue 4, bright ones from 8), counting from `dark` and from `bright`.
std::array<std::string, 16> ansiColours(int dark, int bright);

// What the terminal can do.
struct TerminalTraits {
    int rows = TextScreen::rows;
    int cols = TextScreen::cols;
    // Glyphs in UTF-8; otherwise through the line-drawing set with ASCII stand-ins.
    bool utf8 = true;
    ColourDepth colours = ColourDepth::Sixteen;
    std::array<std::string, 16> foreground = ansiColours(30, 90);
    std::array<std::string, 16> background = ansiColours(40, 100);
    // CSI n b repeats the last character: single-byte ones, and those of
    // several bytes (UTF-8), which not every terminal that has it repeats.
    bool repeat = false;
    bool repeatMultibyte = false;
    bool columnAddress = true;  // CSI n G
    bool rowAddress = true;     // CSI n d
    // Erasing fills with the current background colour (bce).
    bool backColourErase = true;
    // Erasing to the end of the screen (CSI J), of the line (CSI K), and
    // n characters (CSI n X), used for runs of blanks where shorter.
    bool eraseBelow = false, eraseLine = false, eraseChars = false;
    // Writing the bottom-right cell scrolls the screen (automatic margins
    // without the deferred wrap). The cell is then written with automatic
    // margins off, or not at all when the terminal cannot switch them.
    bool lastCellScrolls = false;
    std::string autoWrapOff, autoWrapOn;
    std::string reset = "\033(B\033[m";  // all attributes off, the normal character set
    std::string hideCursor = "\033[?25l";
    std::string showCursor = "\033[?12l\033[?25h";
    // The cursor shape sequences by CursorShape; empty: the terminal has none.
    std::array<std::string, 3> cursorShapes{};
    // The line-drawing set: switching in and out, and its characters as
    // terminfo's acsc gives them (pairs: line-drawing letter, terminal byte).
    std::string lineDrawingOn = "\033(0";
    std::string lineDrawingOff = "\033(B";
    std::string lineDrawing = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
};

class ScreenWriter {
  public:
    explicit ScreenWriter(const TerminalTraits& traits = {});

    const TerminalTraits& traits() const { return traits_; }
    // A new terminal size; what it shows is forgotten.
    void resize(int rows, int cols);
    // The terminal cannot hold the 80 x 25 screen: frame() sends nothing then.
    bool tooSmall() const;
    // Terminal rows above and columns left of the screen, which sits centred.
    int top() const { return top_; }
    int left() const { return left_; }

    // The terminal's contents and modes are unknown (after a resize, a stop,
    // or giving the terminal away): the next frame clears and repaints all.
    void forget();

    // Appends to `out` the bytes that make the terminal show `screen` and its cursor.
    void frame(const TextScreen& screen, std::string& out);

    // Appends a cleared terminal with the lines in its middle, each centred,
    // and the cursor hidden; the next frame repaints everything.
    void notice(const std::vector<std::string>& lines, std::string& out);
    void notice(std::string_view text, std::string& out) {
        notice(std::vector<std::string>{std::string(text)}, out);
    }

  private:
    // What the terminal's character attributes are set to.
    struct Pen {
        std::int8_t fg = -1, bg = -1;  // terminal colours; -1: the default
        bool bold = false, underline = false, reverse = false;
        bool operator==(const Pen&) const = default;
    };
    struct Glyph {
        std::array<char, 4> bytes{};
        std::uint8_t size = 0;
        bool lineDrawing = false;
    };

    void buildGlyphs();
    Pen penFor(std::uint8_t attr) const;
    bool sameLook(Cell cell) const;
    void setLook(Cell cell, std::string& out);
    void put(const Glyph& g, std::string& out) const { out.append(g.bytes.data(), g.size); }
    void setPen(Pen want, std::string& out);
    std::string penSequence(Pen want) const;
    std::size_t lookCost(Cell cell) const;
    void clearAll(std::string& out);
    void blankMargins(std::string& out);
    void blankRun(int row, int from, int to, std::string& out);
    void moveTo(int row, int col, std::string& out);
    std::string across(int row, int from, int to) const;
    bool rewrite(int row, int from, int to, std::size_t limit, std::string& bytes) const;
    // Writes the changed cells of row r from column `from` on, up to `to`.
    void writeRow(const TextScreen& screen, int r, std::string& out, int from = 1,
                  int to = TextScreen::cols);
    int eraseRun(const TextScreen& screen, int r, int c, int to, std::string& out);
    bool erasable(Cell cell) const;
    bool eraseKeepsMargins(Cell cell) const;
    int blankTail(const TextScreen& screen) const;
    void eraseBelowFrom(const TextScreen& screen, int r, int c, std::string& out);
    void placeCursor(const TextScreen& screen, std::string& out);
    static int index(int r, int c) { return (r - 1) * TextScreen::cols + (c - 1); }

    TerminalTraits traits_;
    std::array<Glyph, 256> glyphs_{};
    Pen blank_;  // of cleared cells and the margins: the look of attribute 0x07
    int top_ = 0, left_ = 0;

    // What the terminal shows.
    std::array<Cell, std::size_t{TextScreen::rows} * TextScreen::cols> shown_{};
    bool cellsKnown_ = false;
    Pen pen_;
    bool penKnown_ = false;
    int charset_ = -1;       // 1: line drawing, 0: normal, -1: unknown
    int row_ = 0, col_ = 0;  // the terminal cursor, from 1
    bool cursorKnown_ = false;
    int visible_ = -1;  // cursor shown 1, hidden 0, unknown -1
    int shape_ = -1;    // CursorShape last sent, -1: none or unknown
};
