#pragma once
// Framed windows over the text screen: interior rectangle, frame characters,
// a header on the top border, a see-through drop shadow, scroll bars, and the
// covered cells saved on draw and put back on erase.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/attributes.h"
#include "screen/text_screen.h"

// Screen rectangle, rows and columns from 1, inclusive.
struct Rect {
    int left, top, right, bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
};

// What building a window, menu, list or form returns when memory runs out.
constexpr std::uint16_t statusNoMemory = 8;

// Window options.
constexpr std::uint32_t woFramed = 0x01;     // a frame one cell outside the interior
constexpr std::uint32_t woSaveUnder = 0x02;  // covered cells saved on draw, restored on erase
constexpr std::uint32_t woClear = 0x08;      // interior cleared when drawn

// Frame characters in the order upper-left, lower-left, upper-right,
// lower-right, top, bottom, left, right.
using FrameChars = std::array<std::uint8_t, 8>;
constexpr FrameChars standardFrame = {213, 212, 184, 190, 205, 205, 179, 179};

// Colour pairs a window takes from its scheme.
namespace pairs {
constexpr int interior = 0, frame = 2, header = 3, shadow = 4;
constexpr int scrollTrack = 12, scrollSlider = 13, scrollArrows = 14;
}  // namespace pairs

enum class BarSide { Right, Bottom };

struct ScrollBar {
    BarSide side;
    std::uint8_t track = 176, slider = 178;
    std::uint8_t arrowLow = 24, arrowHigh = 25;  // up/left end, down/right end
    std::int64_t low = 0, high = 0, value = 0;
};

// n of `from` steps as a number of `to` steps (n from 0 to `from`), for
// scroll bars: a value on a bar's range and a cell of its track, or an item
// of a list. Rounded to the nearest (halves up) or down; 0 when from <= 0.
enum class Rounding { Down, Nearest };
std::int64_t scaleSteps(std::int64_t n, std::int64_t from, std::int64_t to, Rounding rounding);

// Where a screen cell lies in a window.
enum class HitArea { Outside, Interior, Frame, ArrowLow, ArrowHigh, Track };
struct Hit {
    HitArea area = HitArea::Outside;
    BarSide bar = BarSide::Right;  // for the scroll bar areas
    std::int64_t value = 0;        // for Track: the value the clicked position stands for
};

class Window {
  public:
    Window(TextScreen& screen, Rect interior, const ColourScheme& colours, std::uint32_t options);

    const Rect& interior() const { return interior_; }
    // The rectangle with the frame (the interior when unframed).
    Rect outer() const;
    // Moves the bottom edge (a pick list shrinks to the rows it needs).
    void setBottom(int bottom) { interior_.bottom = bottom; }
    const ColourScheme& colours() const { return colours_; }
    std::uint8_t attr(int pair) const { return screen_.choose(colours_[pair]); }
    // The pair the interior is cleared with: pair 0 of the scheme unless set.
    void setTextPair(AttrPair pair) { textPair_ = pair; }
    std::uint8_t textAttr() const {
        return textPair_ ? screen_.choose(*textPair_) : attr(pairs::interior);
    }
    std::uint32_t options() const { return options_; }
    TextScreen& screen() { return screen_; }

    void setFrameChars(const FrameChars& chars) { frame_ = chars; }
    // Header centred on the top border.
    void setHeader(std::string text, AttrPair pair) {
        header_ = std::move(text);
        headerPair_ = pair;
    }
    void addShadow() { shadow_ = true; }
    void addScrollBar(BarSide side, std::int64_t low, std::int64_t high);
    ScrollBar* scrollBar(BarSide side);
    void setScrollRange(BarSide side, std::int64_t low, std::int64_t high);
    // Sets the value and redraws the bar when the window is on the screen.
    void setScrollValue(BarSide side, std::int64_t value);

    // Saves what it covers (woSaveUnder), draws frame, header, shadow and
    // scroll bars, clears the interior (woClear).
    void draw();
    // Puts back what the window covered.
    void erase();
    bool isOnScreen() const { return onScreen_; }
    void drawScrollBars();

    // Text inside the interior: row and column from 1, clipped to the interior.
    void writeText(int row, int col, std::string_view text, std::uint8_t attr);
    // The same, keeping the attributes the cells already have.
    void writeChars(int row, int col, std::string_view text);
    void clearInterior(std::uint8_t attr);

    Hit hitTest(int screenRow, int screenCol) const;

  private:
    void drawFrame();
    void drawShadow();
    void drawBar(const ScrollBar& bar);
    // Cells the shadow covers, clipped to the screen.
    std::vector<std::pair<int, int>> shadowCells() const;

    TextScreen& screen_;
    Rect interior_;
    ColourScheme colours_;
    std::uint32_t options_;
    FrameChars frame_ = standardFrame;
    std::string header_;
    AttrPair headerPair_{0x70, 0x70};
    std::optional<AttrPair> textPair_;
    bool shadow_ = false;
    std::vector<ScrollBar> bars_;
    bool onScreen_ = false;
    // Saved cells of the area the window and its shadow cover, with their places.
    std::vector<Cell> saved_;
    std::vector<std::pair<int, int>> savedAt_;
};
