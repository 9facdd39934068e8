#include "svg_screen.h"

#include <array>
#include <cstdint>
#include <string>

#include "screen/text_screen.h"
#include "text/cp437.h"

namespace {

// Cell size in pixels; the font is sized so box-drawing glyphs meet across rows.
constexpr int cellWidth = 10;
constexpr int cellHeight = 20;
constexpr int fontSize = 17;
constexpr int baseline = 15;

// The 16 colours of the PC text modes, by attribute nibble.
constexpr std::array<const char*, 16> pcColours = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

int foreground(const Cell& c) {
    return c.attr & 0x0F;
}

int background(const Cell& c) {
    return c.attr >> 4;
}

// Blank, NUL and the no-break blank show nothing but their background.
bool blank(const Cell& c) {
    return c.ch == ' ' || c.ch == 0 || c.ch == 255;
}

std::string glyphXml(std::uint8_t ch) {
    switch (ch) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return utf8(cp437ToUnicode(ch));
    }
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// One rect for each run of cells of the same background on a row.
void backgroundRuns(const TextScreen& s, int row, std::string& out) {
    for (int col = 1; col <= TextScreen::cols;) {
        int bg = background(s.cell(row, col));
        int end = col;
        while (end + 1 <= TextScreen::cols && background(s.cell(row, end + 1)) == bg) ++end;
        out += "<rect x=\"" + std::to_string((col - 1) * cellWidth) + "\" y=\"" +
               std::to_string((row - 1) * cellHeight) + "\" width=\"" +
               std::to_string((end - col + 1) * cellWidth) + "\" height=\"" +
               std::to_string(cellHeight) + "\" fill=\"" + pcColours[bg] + "\"/>\n";
        col = end + 1;
    }
}

// One text element for each run of visible glyphs of the same colour, every
// glyph placed on its own cell so no font can push the columns apart.
void glyphRuns(const TextScreen& s, int row, std::string& out) {
    for (int col = 1; col <= TextScreen::cols;) {
        Cell first = s.cell(row, col);
        if (blank(first)) {
            ++col;
            continue;
        }
        int fg = foreground(first);
        std::string xs, glyphs;
        int end = col;
        for (; end <= TextScreen::cols; ++end) {
            Cell c = s.cell(row, end);
            if (blank(c) || foreground(c) != fg) break;
            if (!xs.empty()) xs += ' ';
            xs += std::to_string((end - 1) * cellWidth);
            glyphs += glyphXml(c.ch);
        }
        out += "<text x=\"" + xs + "\" y=\"" + std::to_string((row - 1) * cellHeight + baseline) +
               "\" fill=\"" + pcColours[fg] + "\">" + glyphs + "</text>\n";
        col = end;
    }
}

}  // namespace

std::string screenToSvg(const TextScreen& screen, const std::string& title) {
    const int width = TextScreen::cols * cellWidth;
    const int height = TextScreen::rows * cellHeight;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "\">\n";
    out += "<title>" + escape(title) + "</title>\n";
    out += "<g shape-rendering=\"crispEdges\">\n";
    for (int row = 1; row <= TextScreen::rows; ++row) backgroundRuns(screen, row, out);
    out += "</g>\n";
    out +=
        "<g font-family=\"'DejaVu Sans Mono', Consolas, Menlo, 'Liberation Mono', monospace\" "
        "font-size=\"" +
        std::to_string(fontSize) + "px\">\n";
    for (int row = 1; row <= TextScreen::rows; ++row) glyphRuns(screen, row, out);
    out += "</g>\n</svg>\n";
    return out;
}
