/*
 * Draws a framed window with header, shadow and scroll bars into the virtual screen, and tells
 * which part of it a screen cell belongs to. Drawing and hit testing share one geometry: outer()
 * gives the rectangle, barCells() and trackOf() divide a bar, and trackPosition() and trackValue()
 * convert between values and track cells through scaleSteps(). Bars can be added or changed at any
 * time, but they reach the screen only between draw() and erase(). With woSaveUnder, draw() keeps
 * the covered cells and erase() puts them back, so overlapping windows have to be erased in the
 * reverse order of drawing.
 */
#include "screen/window.h"

#include <algorithm>

namespace {

// The bar's cells between the frame's corners, from the low end to the high end.
struct BarCells {
    int fixed;  // the column of a right bar, the row of a bottom bar
    int first, last;
    int count() const { return last - first + 1; }
};

BarCells barCells(const Rect& outer, BarSide side) {
    if (side == BarSide::Right) return {outer.right, outer.top + 1, outer.bottom - 1};
    return {outer.bottom, outer.left + 1, outer.right - 1};
}

// Track cells lie between the two arrows; a bar too short for arrows is all track.
struct Track {
    int first, last;
    bool arrows;
    int length() const { return last - first + 1; }
};

Track trackOf(const BarCells& cells) {
    // Three cells are the least that hold two arrows and one track cell, so a bar of at least one
    // cell never has an empty track.
    if (cells.count() >= 3) return {cells.first + 1, cells.last - 1, true};
    return {cells.first, cells.last, false};
}

// Position 0..length-1 on the track of a value within [low, high], rounded.
int trackPosition(const ScrollBar& bar, int length) {
    // The test also keeps std::clamp within its precondition, low not above high, and the divisor
    // above zero.
    if (length <= 1 || bar.high <= bar.low) return 0;
    const std::int64_t v = std::clamp(bar.value, bar.low, bar.high);
    // For values 1 to 100 on 20 cells, value 50 gives (49 * 19 + 49) / 99 = 9, the tenth cell.
    return static_cast<int>(
        scaleSteps(v - bar.low, bar.high - bar.low, length - 1, Rounding::Nearest));
}

// The value a track position stands for: low at the first cell, high at the last.
std::int64_t trackValue(const ScrollBar& bar, int position, int length) {
    if (length <= 1 || bar.high <= bar.low) return bar.low;
    const std::int64_t v =
        bar.low + scaleSteps(position, length - 1, bar.high - bar.low, Rounding::Nearest);
    return std::clamp(v, bar.low, bar.high);
}

}  // namespace

std::int64_t scaleSteps(std::int64_t n, std::int64_t from, std::int64_t to, Rounding rounding) {
    if (from <= 0) return 0;
    // (n * to + half) / from, truncated as integer division is, for the product of
    // two full 64-bit ranges: long division of |n| * |to| by from, one bit of |n| at
    // a time, keeping quotient q and remainder r (below from, so 2r fits).
    const auto magnitude = [](std::int64_t v) {
        // Subtracting in unsigned arithmetic also gives the magnitude of the lowest 64-bit value,
        // whose negation would overflow as a signed number.
        return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    };
    const std::uint64_t a = magnitude(n);
    const std::uint64_t b = magnitude(to);
    const auto c = static_cast<std::uint64_t>(from);
    const std::uint64_t half = rounding == Rounding::Nearest ? c / 2 : 0;
    std::uint64_t q = 0;
    std::uint64_t r = 0;
    for (int bit = 63; bit >= 0; --bit) {
        q <<= 1;
        r <<= 1;
        if (r >= c) {
            ++q;
            r -= c;
        }
        if ((a >> bit) & 1U) {
            // Adding b as quotient and remainder keeps r below 2c before the correction, so one
            // subtraction is enough.
            q += b / c;
            r += b % c;
            if (r >= c) {
                ++q;
                r -= c;
            }
        }
    }
    // A zero product belongs here whatever the sign of the other factor.
    if ((n < 0) == (to < 0) || a == 0 || b == 0) {
        if (r + half >= c) ++q;  // r + half < 2c
        return static_cast<std::int64_t>(q);
    }
    // A negative product: (half - (q * c + r)) / from, towards zero.
    if (q == 0 && r <= half) return 0;
    // Here adding half moves the product towards zero across a multiple of from. For -9 over 4,
    // half is 2, q is 2 and r is 1, so q drops to 1, as (2 - 9) / 4 truncates to -1.
    if (r < half) --q;
    return -static_cast<std::int64_t>(q);
}

Window::Window(TextScreen& screen, Rect interior, const ColourScheme& colours,
               std::uint32_t options)
    : screen_(screen), interior_(interior), colours_(colours), options_(options) {}

Rect Window::outer() const {
    if (!(options_ & woFramed)) return interior_;
    return {interior_.left - 1, interior_.top - 1, interior_.right + 1, interior_.bottom + 1};
}

void Window::addScrollBar(BarSide side, std::int64_t low, std::int64_t high) {
    ScrollBar bar{side};
    if (side == BarSide::Bottom) {
        bar.arrowLow = 27;  // left arrow
        bar.arrowHigh = 26;
    }
    bar.low = low;
    bar.high = high;
    bar.value = low;
    // A second bar for the same side replaces the first, so scrollBar() has at most one to find.
    if (ScrollBar* existing = scrollBar(side))
        *existing = bar;
    else
        bars_.push_back(bar);
    if (onScreen_) drawBar(*scrollBar(side));
}

ScrollBar* Window::scrollBar(BarSide side) {
    for (ScrollBar& bar : bars_)
        if (bar.side == side) return &bar;
    return nullptr;
}

// The value is kept even when it falls outside the new range; trackPosition() clamps it for
// drawing only. Range and value can therefore be set in either order.
void Window::setScrollRange(BarSide side, std::int64_t low, std::int64_t high) {
    ScrollBar* bar = scrollBar(side);
    if (!bar) return;
    bar->low = low;
    bar->high = high;
    if (onScreen_) drawBar(*bar);
}

void Window::setScrollValue(BarSide side, std::int64_t value) {
    ScrollBar* bar = scrollBar(side);
    if (!bar) return;
    bar->value = value;
    if (onScreen_) drawBar(*bar);
}

// The shadow is two columns wide and one row high, shifted down and right. For an outer rectangle
// of rows 5 to 10 and columns 10 to 30 it covers columns 31 and 32 of rows 6 to 10, and columns 12
// to 32 of row 11.
std::vector<std::pair<int, int>> Window::shadowCells() const {
    std::vector<std::pair<int, int>> cells;
    if (!shadow_) return cells;
    const Rect o = outer();
    for (int row = o.top + 1; row <= o.bottom; ++row)
        for (int col = o.right + 1; col <= o.right + 2; ++col) cells.emplace_back(row, col);
    for (int col = o.left + 2; col <= o.right + 2; ++col) cells.emplace_back(o.bottom + 1, col);
    std::erase_if(cells, [](const auto& c) { return !TextScreen::inside(c.first, c.second); });
    return cells;
}

void Window::draw() {
    // Saved only on the way onto the screen, before anything is written: a repeated draw() would
    // otherwise save the window's own cells as the background.
    if (!onScreen_ && (options_ & woSaveUnder)) {
        const Rect o = outer();
        std::vector<std::pair<int, int>> at;
        for (int row = o.top; row <= o.bottom; ++row)
            for (int col = o.left; col <= o.right; ++col)
                if (TextScreen::inside(row, col)) at.emplace_back(row, col);
        for (const auto& c : shadowCells()) at.push_back(c);
        std::vector<Cell> cells;
        cells.reserve(at.size());
        for (const auto& [row, col] : at) cells.push_back(screen_.cell(row, col));
        savedAt_ = std::move(at);
        saved_ = std::move(cells);
    }
    onScreen_ = true;
    if (options_ & woClear) clearInterior(textAttr());
    if (options_ & woFramed) drawFrame();
    drawShadow();
    drawScrollBars();
}

void Window::erase() {
    if (!onScreen_) return;
    // The stored positions are used, not outer() again, so the cells go back where they came from.
    // Without woSaveUnder nothing was saved and the window's cells stay as they are.
    for (std::size_t i = 0; i < saved_.size(); ++i)
        screen_.setCell(savedAt_[i].first, savedAt_[i].second, saved_[i]);
    saved_.clear();
    saved_.shrink_to_fit();
    savedAt_.clear();
    savedAt_.shrink_to_fit();
    onScreen_ = false;
}

void Window::drawFrame() {
    const Rect o = outer();
    const std::uint8_t a = attr(pairs::frame);
    screen_.writeChar(o.top, o.left, frame_[0], a);
    screen_.writeChar(o.bottom, o.left, frame_[1], a);
    screen_.writeChar(o.top, o.right, frame_[2], a);
    screen_.writeChar(o.bottom, o.right, frame_[3], a);
    for (int col = o.left + 1; col < o.right; ++col) {
        screen_.writeChar(o.top, col, frame_[4], a);
        screen_.writeChar(o.bottom, col, frame_[5], a);
    }
    for (int row = o.top + 1; row < o.bottom; ++row) {
        screen_.writeChar(row, o.left, frame_[6], a);
        screen_.writeChar(row, o.right, frame_[7], a);
    }
    if (!header_.empty()) {
        const int inner = o.width() - 2;
        // A negative width turned into std::size_t would be huge and leave the header uncut, hence
        // the floor of 0.
        const std::string text = header_.substr(0, static_cast<std::size_t>(std::max(inner, 0)));
        // An odd spare cell goes to the right: 5 characters in 18 cells leave 6 before and 7
        // after.
        const int start = o.left + (inner - static_cast<int>(text.size())) / 2 + 1;
        screen_.writeText(o.top, start, text, screen_.choose(headerPair_));
    }
}

void Window::drawShadow() {
    const std::uint8_t a = attr(pairs::shadow);
    // The attribute is set, not computed from the old one, so drawing the shadow again changes
    // nothing.
    for (const auto& [row, col] : shadowCells()) screen_.setAttr(row, col, a);
}

void Window::drawScrollBars() {
    for (const ScrollBar& bar : bars_) drawBar(bar);
}

void Window::drawBar(const ScrollBar& bar) {
    const BarCells cells = barCells(outer(), bar.side);
    if (cells.count() < 1) return;
    auto put = [&](int pos, std::uint8_t ch, int pair) {
        if (bar.side == BarSide::Right)
            screen_.writeChar(pos, cells.fixed, ch, attr(pair));
        else
            screen_.writeChar(cells.fixed, pos, ch, attr(pair));
    };
    const Track track = trackOf(cells);
    if (track.arrows) {
        put(cells.first, bar.arrowLow, pairs::scrollArrows);
        put(cells.last, bar.arrowHigh, pairs::scrollArrows);
    }
    const int slider = track.first + trackPosition(bar, track.length());
    for (int pos = track.first; pos <= track.last; ++pos)
        put(pos, pos == slider ? bar.slider : bar.track,
            pos == slider ? pairs::scrollSlider : pairs::scrollTrack);
}

// Row and column count from 1 inside the interior, and text is clipped there, not wrapped. A start
// left of it loses its first characters: "HELLO" at column -1 shows "LLO" from column 1.
void Window::writeText(int row, int col, std::string_view text, std::uint8_t a) {
    if (row < 1 || row > interior_.height()) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (c > interior_.width()) break;
        if (c >= 1)
            screen_.writeChar(interior_.top + row - 1, interior_.left + c - 1,
                              static_cast<std::uint8_t>(text[i]), a);
    }
}

// Clips as writeText() does, but each cell keeps the attribute it already has.
void Window::writeChars(int row, int col, std::string_view text) {
    if (row < 1 || row > interior_.height()) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (c > interior_.width()) break;
        if (c < 1) continue;
        const int sr = interior_.top + row - 1, sc = interior_.left + c - 1;
        screen_.writeChar(sr, sc, static_cast<std::uint8_t>(text[i]), screen_.cell(sr, sc).attr);
    }
}

void Window::clearInterior(std::uint8_t a) {
    for (int row = interior_.top; row <= interior_.bottom; ++row)
        for (int col = interior_.left; col <= interior_.right; ++col)
            screen_.writeChar(row, col, ' ', a);
}

Hit Window::hitTest(int screenRow, int screenCol) const {
    const Rect o = outer();
    if (!o.contains(screenRow, screenCol)) return {};
    // Tested before the bars, so without a frame, where outer() is the interior, every cell inside
    // answers Interior.
    if (interior_.contains(screenRow, screenCol)) return {HitArea::Interior};
    for (const ScrollBar& bar : bars_) {
        const BarCells cells = barCells(o, bar.side);
        const bool right = bar.side == BarSide::Right;
        const int fixed = right ? screenCol : screenRow;
        const int pos = right ? screenRow : screenCol;
        if (fixed != cells.fixed || pos < cells.first || pos > cells.last) continue;
        const Track track = trackOf(cells);
        if (track.arrows && pos == cells.first) return {HitArea::ArrowLow, bar.side};
        if (track.arrows && pos == cells.last) return {HitArea::ArrowHigh, bar.side};
        // With a right bar on rows 2 to 24 the track is rows 3 to 23. Row 8 is position 5 of 21,
        // which for values 0 to 100 gives 25.
        return {HitArea::Track, bar.side, trackValue(bar, pos - track.first, track.length())};
    }
    return {HitArea::Frame};
}
