/*
 * Walks the bytes once; each piece prints a glyph, moves the cursor or changes the state that
 * later prints and erases read, such as the look, the character set and the wrap mode. That state
 * lasts between calls, so one model takes successive frames in order, but an escape sequence must
 * arrive whole in one call. A fault does not stop the replay: the first is kept as text, so a test
 * checks the error before it trusts the cells. The free functions work out the look an attribute
 * should have and compare it with a cell.
 */
#pragma once
// A terminal as far as the screen writer uses one, for the writer's tests and
// its fuzz target: it applies the bytes to a grid and notices anything it was
// not meant to get (unknown controls, the cursor pushed off the screen, a
// scroll).

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen_writer.h"

class TerminalModel {
  public:
    // Colours are kept as their SGR numbers, so bright blue text is 94. The terminal's default is
    // -1, which differs from black (40) even where the two would look the same.
    struct Look {
        int fg = -1, bg = -1;
        bool bold = false, underline = false, reverse = false;
        bool operator==(const Look&) const = default;
    };
    struct Shown {
        std::string glyph = " ";
        Look look;
        bool lineDrawing = false;  // written in the line-drawing set
    };
    // How the terminal behaves where terminals differ.
    struct Quirks {
        // Erasing fills with the current background colour.
        bool backColourErase = true;
        // Writing the bottom-right cell with automatic margins on scrolls.
        bool lastCellScrolls = false;
    };

    TerminalModel(int rows, int cols) : TerminalModel(rows, cols, Quirks{}) {}
    TerminalModel(int rows, int cols, Quirks quirks)
        : rows_(rows), cols_(cols), quirks_(quirks), grid_(static_cast<std::size_t>(rows * cols)) {}

    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = escape(bytes, i);
            } else if (b == '\r') {
                // Dropping the pending wrap keeps the cursor on this row: after a glyph in column
                // 80 of 80, the next one lands in column 1 of the same row.
                col_ = 1, pending_ = false, ++i;
            } else if (b == '\b') {
                col_ = std::max(1, col_ - 1), pending_ = false, ++i;
            } else if (b < 0x20 || b == 0x7F) {
                fail("control byte " + std::to_string(b)), ++i;
            } else {
                // The lead byte alone gives the length, so the three bytes e2 96 91 fill one cell.
                std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                print(bytes.substr(i, n));
                i += n;
            }
        }
    }

    // Rows and columns count from 1 and are not checked against the grid.
    const Shown& at(int row, int col) const { return grid_[index(row, col)]; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool pending() const { return pending_; }
    bool cursorShown() const { return cursorShown_; }
    int shape() const { return shape_; }
    const std::string& error() const { return error_; }

  private:
    void fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }
    void print(const std::string& glyph) {
        // The wrap is put off until a glyph needs it. A glyph in the last column leaves col_
        // there, and only the next one goes to column 1 of the row below. Past the bottom row that
        // is an error, and the glyph overwrites the bottom row, as the grid never scrolls.
        if (pending_) {
            col_ = 1, pending_ = false;
            if (++row_ > rows_) fail("the screen scrolled");
            row_ = std::min(row_, rows_);
        }
        if (quirks_.lastCellScrolls && autoWrap_ && row_ == rows_ && col_ == cols_)
            fail("the screen scrolled");
        Shown& s = grid_[index(row_, col_)];
        s.glyph = glyph;
        s.look = look_;
        s.lineDrawing = lineDrawing_;
        last_ = glyph;
        // With automatic margins off the cursor stays in the last column, and a further glyph
        // overwrites that cell.
        if (col_ < cols_)
            ++col_;
        else if (autoWrap_)
            pending_ = true;
    }
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col - 1);
    }
    // Erased cells: blank, in the current background with bce, else the default.
    void erase(std::size_t from, std::size_t to) {
        // Only the background can come from the current look; bold, underline and reverse are
        // always cleared.
        const Look blank{-1, quirks_.backColourErase ? look_.bg : -1};
        for (std::size_t i = from; i < to; ++i) {
            grid_[i].glyph.assign(1, ' ');
            grid_[i].look = blank;
            grid_[i].lineDrawing = false;
        }
    }
    // Takes the index of the ESC and returns that of the first byte after the sequence, where feed
    // goes on. A cut sequence returns the size, which ends the feed.
    std::size_t escape(const std::string& s, std::size_t i) {
        if (i + 1 >= s.size()) return fail("cut escape"), s.size();
        if (s[i + 1] == '(') {
            if (i + 2 >= s.size()) return fail("cut escape"), s.size();
            if (s[i + 2] == '0')
                lineDrawing_ = true;
            else if (s[i + 2] == 'B')
                lineDrawing_ = false;
            else
                fail("character set " + s.substr(i + 2, 1));
            return i + 3;
        }
        if (s[i + 1] != '[') return fail("escape " + s.substr(i, 2)), i + 2;
        std::size_t j = i + 2;
        bool isPrivate = j < s.size() && s[j] == '?';
        if (isPrivate) ++j;
        // Starting with one 0 means p[0] always exists: "4;11" gives {4, 11}, and no digits at all
        // gives {0}.
        std::vector<int> params{0};
        bool given = false;
        for (; j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';');
             ++j) {
            if (s[j] == ';')
                params.push_back(0);
            else
                params.back() = params.back() * 10 + (s[j] - '0'), given = true;
        }
        bool space = j < s.size() && s[j] == ' ';
        if (space) ++j;
        if (j >= s.size()) return fail("cut sequence"), s.size();
        control(s[j], params, given, isPrivate, space);
        return j + 1;
    }
    void control(char final, const std::vector<int>& p, bool given, bool isPrivate, bool space) {
        // A missing or zero count means 1. Controls for which 0 has its own meaning, such as J and
        // K, read p[0] instead.
        int n = std::max(1, p[0]);
        if (isPrivate) {
            if (p.back() == 25) cursorShown_ = final == 'h';
            if (p.back() == 7) autoWrap_ = final == 'h';
            return;
        }
        if (space) {
            if (final == 'q') shape_ = p[0];
            return;
        }
        // A colour change must not cancel a pending wrap, and a repeat has to meet it in print.
        // Private modes and cursor shapes returned above, so they keep it too.
        if (final != 'm' && final != 'b') pending_ = false;
        switch (final) {
            case 'H':
                row_ = std::max(1, p[0]);
                col_ = p.size() > 1 ? std::max(1, p[1]) : 1;
                break;
            case 'A':
                row_ -= n;
                break;
            case 'B':
                row_ += n;
                break;
            case 'C':
                col_ += n;
                break;
            case 'D':
                col_ -= n;
                break;
            case 'G':
                col_ = n;
                break;
            case 'd':
                row_ = n;
                break;
            case 'J':
                // All, or from the cursor on.
                if (p[0] != 2 && p[0] != 0) fail("erase above");
                erase(p[0] == 2 ? 0 : index(row_, col_), grid_.size());
                break;
            case 'K':
                if (p[0] != 0) fail("erase of a line's start");
                erase(index(row_, col_), index(row_, cols_) + 1);
                break;
            case 'X':
                // Clipped at the row's end: at column 79 of 80, a count of 5 erases columns 79 and
                // 80.
                erase(index(row_, col_), index(row_, std::min(cols_, col_ + n - 1)) + 1);
                break;
            case 'b':
                if (last_.empty()) fail("repeat without a character");
                // Going through print gives each copy the current look and the same wrap and
                // scroll checks.
                for (int k = 0; k < n; ++k) print(last_);
                break;
            case 'm':
                sgr(p, given);
                break;
            default:
                fail(std::string("control ") + final);
        }
        // Overshooting an edge is an error here, not a silent stop. The clamp then keeps later
        // indexing inside the grid.
        if (row_ < 1 || row_ > rows_ || col_ < 1 || col_ > cols_) fail("cursor off the screen");
        row_ = std::clamp(row_, 1, rows_);
        col_ = std::clamp(col_, 1, cols_);
    }
    void sgr(const std::vector<int>& p, bool given) {
        if (!given) look_ = Look{};
        // Codes apply in order, so "0;37;44" resets before it colours. There is no code for bold
        // off alone; 22 would be an error.
        for (int v : p) {
            if (v == 0)
                look_ = Look{};
            else if (v == 1)
                look_.bold = true;
            else if (v == 4)
                look_.underline = true;
            else if (v == 7)
                look_.reverse = true;
            else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
                look_.fg = v;
            else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107))
                look_.bg = v;
            else
                fail("SGR " + std::to_string(v));
        }
    }

    int rows_, cols_;
    Quirks quirks_;
    std::vector<Shown> grid_;
    int row_ = 1, col_ = 1;
    // True only while col_ is the last column.
    bool pending_ = false;
    bool autoWrap_ = true;
    bool lineDrawing_ = false;
    Look look_;
    std::string last_;
    bool cursorShown_ = true;
    int shape_ = 0;
    std::string error_;
};

// Whether a cell shows what a glyph in a look shows: on a blank only what can
// be seen there (the background, or the foreground in reverse, and an
// underline), since an erase paints no foreground.
inline bool looksAlike(const TerminalModel::Shown& shown, const std::string& glyph,
                       const TerminalModel::Look& look) {
    if (shown.glyph != glyph) return false;
    if (glyph != " ") return shown.look == look;
    const TerminalModel::Look& a = shown.look;
    if (a.reverse != look.reverse || a.underline != look.underline) return false;
    // Reverse fills a blank with the foreground, so there the foreground and bold count and the
    // background does not.
    return a.reverse ? a.fg == look.fg && a.bold == look.bold : a.bg == look.bg;
}

// What a PC attribute must look like: ANSI colours in the PC order.
inline TerminalModel::Look expectedLook(std::uint8_t attr, ColourDepth depth) {
    // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so 1 becomes 4 and 4
    // becomes 1.
    static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // black blue green cyan red ...
    int fg = attr & 0x0F, bg = attr >> 4;
    TerminalModel::Look l;
    if (depth == ColourDepth::Monochrome) {
        // Intensity bits are left out of the comparison: 0x70 is reversed, 0x1F only bold, and
        // 0x09 bold and underlined. Both colours stay at the default.
        l.reverse = (bg & 7) > (fg & 7);
        l.underline = !l.reverse && (fg & 7) == 1;
        l.bold = fg & 8;
    } else if (depth == ColourDepth::Eight) {
        // A bright background falls back to its dark colour: 0x97 gives 37 on 44, without bold.
        l.fg = 30 + ansi[fg & 7], l.bg = 40 + ansi[bg & 7], l.bold = fg & 8;
    } else {
        // 0x1E, for example, gives 93 on 44, yellow on blue.
        l.fg = (fg & 8 ? 90 : 30) + ansi[fg & 7];
        l.bg = (bg & 8 ? 100 : 40) + ansi[bg & 7];
    }
    return l;
}
