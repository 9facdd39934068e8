#pragma once
// The virtual PC text screen: 80 x 25 cells, each a code page 437 byte and an
// attribute byte. Everything the program shows is written here; a terminal
// only presents it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/attributes.h"

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, HalfBlock, FullBlock };

class TextScreen {
  public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;

    TextScreen();

    // Colour or monochrome display: decides which member of a pair is used.
    void setMonochrome(bool mono) { mono_ = mono; }
    bool monochrome() const { return mono_; }
    std::uint8_t choose(AttrPair pair) const { return mono_ ? pair.mono : pair.colour; }

    // The fill character applies to the next clear only; later clears use blanks.
    void setFillChar(std::uint8_t ch) { fill_ = ch; }
    void setTextAttr(std::uint8_t attr) { textAttr_ = attr; }
    // Fills every cell with the fill character in the text attribute and puts
    // the cursor at row 1, column 1.
    void clear();

    // Direct writes: rows and columns from 1, clipped to the screen, the cursor
    // does not move.
    void writeText(int row, int col, std::string_view text, std::uint8_t attr);
    void writeChar(int row, int col, std::uint8_t ch, std::uint8_t attr);
    // Changes the attribute of a cell and keeps its character.
    void setAttr(int row, int col, std::uint8_t attr);
    Cell cell(int row, int col) const;
    void setCell(int row, int col, Cell c);
    static bool inside(int row, int col) {
        return row >= 1 && row <= rows && col >= 1 && col <= cols;
    }

    // Hardware cursor. Hidden, it still has its place on the terminal.
    void setCursor(int row, int col) {
        cursorRow_ = row;
        cursorCol_ = col;
    }
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    void setCursorShape(CursorShape s) { shape_ = s; }
    CursorShape cursorShape() const { return shape_; }
    void showCursor(bool on) { cursorOn_ = on; }
    bool cursorVisible() const { return cursorOn_; }

    // The characters of one row as bytes, for tests and dumps.
    std::string rowText(int row) const;
    // The whole screen as UTF-8 lines, for failure messages.
    std::string dump() const;

  private:
    std::array<Cell, std::size_t{rows} * cols> cells_{};
    bool mono_ = false;
    std::uint8_t fill_ = ' ';
    std::uint8_t textAttr_ = 0x07;
    int cursorRow_ = 1, cursorCol_ = 1;
    CursorShape shape_ = CursorShape::Underline;
    bool cursorOn_ = false;
};
