#include "screen/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "numbered_scheme.h"

namespace {

// Every cell gets its own character so that a lost or moved cell shows.
void fillPattern(TextScreen& screen) {
    for (int r = 1; r <= TextScreen::rows; ++r)
        for (int c = 1; c <= TextScreen::cols; ++c)
            screen.setCell(r, c, Cell{static_cast<std::uint8_t>('!' + (r * 7 + c) % 90), 0x07});
}

constexpr std::uint32_t framedSaving = woFramed | woSaveUnder | woClear;

TEST(Window, FrameHeaderAndInterior) {
    TextScreen screen;
    Window w(screen, {31, 11, 52, 17}, numberedScheme(), framedSaving);
    w.setHeader(" APP SELECTION ", {0x2F, 0x70});
    w.draw();

    EXPECT_EQ(w.outer().left, 30);
    EXPECT_EQ(w.outer().bottom, 18);
    EXPECT_EQ(screen.cell(10, 30), (Cell{213, 0x42}));
    EXPECT_EQ(screen.cell(18, 30), (Cell{212, 0x42}));
    EXPECT_EQ(screen.cell(10, 53), (Cell{184, 0x42}));
    EXPECT_EQ(screen.cell(18, 53), (Cell{190, 0x42}));
    EXPECT_EQ(screen.cell(18, 40), (Cell{205, 0x42}));
    EXPECT_EQ(screen.cell(14, 30), (Cell{179, 0x42}));
    EXPECT_EQ(screen.cell(14, 53), (Cell{179, 0x42}));
    // (22 - 15) div 2 + 1 = 4 columns right of the corner: columns 34 to 48.
    EXPECT_EQ(screen.rowText(10).substr(29, 24),
              "\xD5\xCD\xCD\xCD APP SELECTION \xCD\xCD\xCD\xCD\xB8");
    EXPECT_EQ(screen.cell(10, 34).attr, 0x2F);
    EXPECT_EQ(screen.cell(10, 48).attr, 0x2F);
    EXPECT_EQ(screen.cell(10, 49).attr, 0x42);
    EXPECT_EQ(screen.cell(11, 31), (Cell{' ', 0x40}));
    EXPECT_EQ(screen.cell(17, 52), (Cell{' ', 0x40}));

    // Text is clipped to the interior.
    w.writeText(1, 20, "ABCDEF", 0x1E);
    EXPECT_EQ(screen.rowText(11).substr(49, 5), "ABC\xB3 ");
    w.writeText(0, 1, "X", 0x1E);
    w.writeText(8, 1, "X", 0x1E);
    EXPECT_EQ(screen.cell(10, 31).ch, 0xCD);
    EXPECT_EQ(screen.cell(18, 31).ch, 0xCD);
}

TEST(Window, MonochromeUsesTheSecondMemberOfEachPair) {
    TextScreen screen;
    screen.setMonochrome(true);
    Window w(screen, {31, 11, 52, 17}, numberedScheme(), framedSaving);
    w.setHeader(" X ", {0x2F, 0x70});
    w.draw();
    EXPECT_EQ(screen.cell(10, 30).attr, 0x82);
    EXPECT_EQ(screen.cell(12, 40).attr, 0x80);
    EXPECT_EQ(screen.cell(10, 41).attr, 0x70);
}

// Attributes of the cells around a framed window with a shadow, as a picture: 's' a
// shadowed cell, '.' one left alone. Characters always stay.
void expectShadow(const TextScreen& before, const TextScreen& after, const Rect& outer) {
    for (int r = 1; r <= TextScreen::rows; ++r)
        for (int c = 1; c <= TextScreen::cols; ++c) {
            if (outer.contains(r, c)) continue;
            const bool right = c >= outer.right + 1 && c <= outer.right + 2 && r >= outer.top + 1 &&
                               r <= outer.bottom;
            const bool bottom =
                r == outer.bottom + 1 && c >= outer.left + 2 && c <= outer.right + 2;
            const Cell was = before.cell(r, c), is = after.cell(r, c);
            EXPECT_EQ(is.ch, was.ch) << r << "," << c;
            EXPECT_EQ(is.attr, right || bottom ? 0x44 : was.attr) << r << "," << c;
        }
}

TEST(Window, SeeThroughShadowRecoloursAndClipsAtTheScreenEdges) {
    struct Case {
        Rect interior;
    } cases[] = {
        {{31, 11, 52, 17}},  // the menu: wholly on the screen
        {{2, 8, 79, 20}},    // frame reaching column 80: the right part falls off
        {{10, 20, 30, 24}},  // frame reaching row 25: the bottom part falls off
    };
    for (const Case& c : cases) {
        TextScreen screen;
        fillPattern(screen);
        const TextScreen before = screen;
        Window w(screen, c.interior, numberedScheme(), framedSaving);
        w.addShadow();
        w.draw();
        expectShadow(before, screen, w.outer());
        w.erase();
        for (int r = 1; r <= TextScreen::rows; ++r) EXPECT_EQ(screen.rowText(r), before.rowText(r));
    }
}

TEST(Window, EraseRestoresOnlyWhatTheWindowCovered) {
    TextScreen screen;
    fillPattern(screen);
    const TextScreen before = screen;
    Window w(screen, {31, 11, 52, 17}, numberedScheme(), framedSaving);
    w.addShadow();
    w.draw();
    w.draw();  // a redraw must not save the window itself
    // Cells next to the shadow's notches belong to others while the window is up.
    screen.writeChar(10, 54, '#', 0x1F);
    screen.writeChar(19, 31, '#', 0x1F);
    w.erase();
    EXPECT_FALSE(w.isOnScreen());
    for (int r = 1; r <= TextScreen::rows; ++r)
        for (int c = 1; c <= TextScreen::cols; ++c) {
            const bool touched = (r == 10 && c == 54) || (r == 19 && c == 31);
            EXPECT_EQ(screen.cell(r, c), touched ? (Cell{'#', 0x1F}) : before.cell(r, c))
                << r << "," << c;
        }
    // Erasing twice changes nothing; drawing again saves afresh.
    screen.writeChar(12, 40, '@', 0x07);
    w.erase();
    EXPECT_EQ(screen.cell(12, 40).ch, '@');
    w.draw();
    w.erase();
    EXPECT_EQ(screen.cell(12, 40).ch, '@');
}

TEST(Window, UnframedLineWithItsOwnTextPair) {
    // A one-row window such as a help line: cleared in its text pair, then written
    // into without touching the attributes.
    TextScreen screen;
    Window w(screen, {1, 25, 80, 25}, numberedScheme(), woSaveUnder | woClear);
    w.setTextPair({0x70, 0x70});
    w.draw();
    screen.setAttr(25, 3, 0x1F);
    w.writeChars(1, 1, std::string(85, 'h'));
    EXPECT_EQ(screen.cell(25, 1), (Cell{'h', 0x70}));
    EXPECT_EQ(screen.cell(25, 3), (Cell{'h', 0x1F}));
    EXPECT_EQ(screen.cell(25, 80), (Cell{'h', 0x70}));
    EXPECT_EQ(screen.cell(24, 1), (Cell{' ', 0x07}));
    w.erase();
    EXPECT_EQ(screen.cell(25, 3), (Cell{' ', 0x07}));
}

TEST(Window, WithoutSaveUnderEraseLeavesTheScreen) {
    TextScreen screen;
    Window w(screen, {5, 5, 10, 6}, numberedScheme(), woFramed | woClear);
    w.draw();
    w.erase();
    EXPECT_EQ(screen.cell(4, 4).ch, 213);
}

TEST(Window, VerticalScrollBarSliderAndHits) {
    TextScreen screen;
    // Frame rows 5 to 16: bar cells rows 6 to 15, arrows at 6 and 15, track 7 to 14.
    Window w(screen, {11, 6, 30, 15}, numberedScheme(), framedSaving);
    w.addScrollBar(BarSide::Right, 3, 17);
    w.setScrollValue(BarSide::Right, 3);
    w.draw();
    EXPECT_EQ(screen.cell(6, 31), (Cell{24, 0x4E}));
    EXPECT_EQ(screen.cell(15, 31), (Cell{25, 0x4E}));
    EXPECT_EQ(screen.cell(7, 31), (Cell{178, 0x4D}));
    EXPECT_EQ(screen.cell(8, 31), (Cell{176, 0x4C}));
    EXPECT_EQ(screen.cell(5, 31).ch, 184);
    EXPECT_EQ(screen.cell(16, 31).ch, 190);

    w.setScrollValue(BarSide::Right, 17);
    EXPECT_EQ(screen.cell(7, 31).ch, 176);
    EXPECT_EQ(screen.cell(14, 31).ch, 178);
    w.setScrollValue(BarSide::Right, 10);  // halfway: (7 * 7 + 7) / 14 = 4 cells down
    EXPECT_EQ(screen.cell(11, 31).ch, 178);

    EXPECT_EQ(w.hitTest(6, 31).area, HitArea::ArrowLow);
    EXPECT_EQ(w.hitTest(15, 31).area, HitArea::ArrowHigh);
    EXPECT_EQ(w.hitTest(5, 31).area, HitArea::Frame);
    EXPECT_EQ(w.hitTest(10, 10).area, HitArea::Frame);
    EXPECT_EQ(w.hitTest(10, 20).area, HitArea::Interior);
    EXPECT_EQ(w.hitTest(10, 32).area, HitArea::Outside);
    std::int64_t previous = 2;
    for (int row = 7; row <= 14; ++row) {
        const Hit h = w.hitTest(row, 31);
        ASSERT_EQ(h.area, HitArea::Track) << row;
        EXPECT_EQ(h.bar, BarSide::Right);
        EXPECT_GT(h.value, previous) << row;  // grows downward
        previous = h.value;
    }
    EXPECT_EQ(w.hitTest(7, 31).value, 3);
    EXPECT_EQ(w.hitTest(14, 31).value, 17);
}

TEST(Window, BottomScrollBarOverTheWholeRange) {
    TextScreen screen;
    Window w(screen, {2, 8, 79, 20}, numberedScheme(), framedSaving);
    w.addScrollBar(BarSide::Right, 0, 2147483647);
    w.addScrollBar(BarSide::Bottom, 0, 2147483647);
    w.setScrollValue(BarSide::Bottom, 2147483647);
    w.draw();
    EXPECT_EQ(screen.cell(21, 2).ch, 27);
    EXPECT_EQ(screen.cell(21, 79).ch, 26);
    EXPECT_EQ(screen.cell(21, 78).ch, 178);
    EXPECT_EQ(screen.cell(8, 80).ch, 24);  // the right bar starts below the corner
    EXPECT_EQ(w.hitTest(21, 3).value, 0);
    EXPECT_EQ(w.hitTest(21, 78).value, 2147483647);
    const Hit mid = w.hitTest(21, 40);
    EXPECT_EQ(mid.area, HitArea::Track);
    EXPECT_EQ(mid.bar, BarSide::Bottom);
    EXPECT_GT(mid.value, 0);
    EXPECT_LT(mid.value, 2147483647);
}

// The scale of a bar over the whole 64-bit range: exact, where the product of
// the two ranges is far wider than 64 bits, rounded down or to the nearest.
TEST(Window, ScaleStepsIsExactOverTheWhole64BitRange) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t n, from, to;
        Rounding rounding;
        std::int64_t steps;
    };
    const Case cases[] = {
        {most, most, most, Rounding::Down, most},
        {most - 1, most, most, Rounding::Nearest, most - 1},
        {7, most, most, Rounding::Down, 7},
        {most / 2, most, most - 1, Rounding::Nearest, 4611686018427387903},
        {1, 3, most, Rounding::Nearest, 3074457345618258602},
        {2, 3, most, Rounding::Down, 6148914691236517204},
        {2, 3, most, Rounding::Nearest, 6148914691236517205},
        {-2, 3, most, Rounding::Nearest, -6148914691236517204},
        {5, 10, -7, Rounding::Nearest, -3},
        {1, 2, 1, Rounding::Nearest, 1},  // a half rounds up
        {1, 2, 1, Rounding::Down, 0},
        {3, 0, 10, Rounding::Nearest, 0},  // no steps to scale from
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleSteps(c.n, c.from, c.to, c.rounding), c.steps)
            << c.n << " of " << c.from << " in " << c.to;
}

}  // namespace
