/*
 * Keeps the screen as one row-major array and turns 1-based rows and columns into indexes. Writers
 * ignore cells outside the grid and the reader answers them with a default blank, so callers may
 * draw partly off the screen. rowText and dump read through cell and so follow the same bounds.
 */
#include "screen/text_screen.h"

#include "text/cp437.h"

TextScreen::TextScreen() {
    cells_.fill(Cell{' ', 0x07});
}

void TextScreen::clear() {
    cells_.fill(Cell{fill_, textAttr_});
    fill_ = ' ';
    cursorRow_ = 1;
    cursorCol_ = 1;
}

void TextScreen::writeText(int row, int col, std::string_view text, std::uint8_t attr) {
    if (row < 1 || row > rows) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Text may begin left of the screen: with col -1 the first two characters fall on columns
        // -1 and 0 and are skipped, and the third lands on column 1.
        int c = col + static_cast<int>(i);
        if (c > cols) break;
        if (c >= 1)
            cells_[(row - 1) * cols + (c - 1)] = Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
}

void TextScreen::writeChar(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (!inside(row, col)) return;
    cells_[(row - 1) * cols + (col - 1)] = Cell{ch, attr};
}

void TextScreen::setAttr(int row, int col, std::uint8_t attr) {
    if (!inside(row, col)) return;
    cells_[(row - 1) * cols + (col - 1)].attr = attr;
}

Cell TextScreen::cell(int row, int col) const {
    if (!inside(row, col)) return Cell{};
    return cells_[(row - 1) * cols + (col - 1)];
}

void TextScreen::setCell(int row, int col, Cell c) {
    if (!inside(row, col)) return;
    cells_[(row - 1) * cols + (col - 1)] = c;
}

std::string TextScreen::rowText(int row) const {
    std::string s;
    for (int c = 1; c <= cols; ++c) s += static_cast<char>(cell(row, c).ch);
    return s;
}

std::string TextScreen::dump() const {
    std::string out;
    for (int r = 1; r <= rows; ++r) out += cp437ToUtf8(rowText(r)) + "\n";
    return out;
}
