#include "screen/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "screen/terminal_model.h"
#include "text/cp437.h"

namespace {

std::string frameOf(ScreenWriter& w, const TextScreen& s) {
    std::string out;
    w.frame(s, out);
    return out;
}

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// The glyph followed by a repeat (CSI n b) somewhere in the bytes.
bool repeated(const std::string& bytes, const std::string& glyph) {
    for (std::size_t at = bytes.find(glyph + "\033["); at != std::string::npos;
         at = bytes.find(glyph + "\033[", at + 1)) {
        std::size_t end = bytes.find_first_not_of("0123456789", at + glyph.size() + 2);
        if (end != std::string::npos && bytes[end] == 'b') return true;
    }
    return false;
}

TerminalTraits traits(int rows = 25, int cols = 80) {
    TerminalTraits t;
    t.rows = rows;
    t.cols = cols;
    t.repeat = t.repeatMultibyte = true;
    t.cursorShapes = {"\033[3 q", "\033[5 q", "\033[1 q"};
    return t;
}

const std::string shade = "\xe2\x96\x91";  // ░, code page 437 byte 0xB0

// Replays random frames through the writer into the model and checks after
// each that the terminal shows exactly the frame, cursor included.
void checkRandomFrames(const TerminalTraits& t, unsigned seed) {
    ScreenWriter writer(t);
    TerminalModel term(t.rows, t.cols, {t.backColourErase, t.lastCellScrolls});
    TextScreen screen;
    std::mt19937 random(seed);
    auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const std::uint8_t glyphs[] = {' ', 'a', 'Z', 0xB0, 0xB1, 0xC4, 0xCD, 0xDB, 0x07, 0x18};
    const std::uint8_t attrs[] = {0x07, 0x1F, 0x1E, 0x2F, 0x70, 0x0F, 0x01, 0x09, 0x4E, 0x8A};
    for (int step = 0; step < 300; ++step) {
        for (int edits = pick(0, 6); edits > 0; --edits) {
            int row = pick(1, TextScreen::rows), col = pick(1, TextScreen::cols);
            std::uint8_t attr = attrs[pick(0, std::size(attrs) - 1)];
            std::uint8_t ch = glyphs[pick(0, std::size(glyphs) - 1)];
            int len = pick(0, 3) == 0 ? pick(1, 80) : pick(1, 4);
            for (int k = 0; k < len; ++k) {
                if (pick(0, 5) == 0) ch = glyphs[pick(0, std::size(glyphs) - 1)];
                screen.writeChar(row, col + k, ch, attr);
            }
        }
        screen.setCursor(pick(1, 25), pick(1, 80));
        screen.showCursor(pick(0, 3) != 0);
        screen.setCursorShape(static_cast<CursorShape>(pick(0, 2)));
        if (pick(0, 40) == 0) writer.forget();

        std::string out;
        writer.frame(screen, out);
        term.feed(out);
        ASSERT_EQ(term.error(), "") << "step " << step;
        for (int r = 1; r <= TextScreen::rows; ++r) {
            for (int c = 1; c <= TextScreen::cols; ++c) {
                Cell cell = screen.cell(r, c);
                const auto& shown = term.at(writer.top() + r, writer.left() + c);
                ASSERT_TRUE(looksAlike(shown, utf8(cp437ToUnicode(cell.ch)),
                                       expectedLook(cell.attr, t.colours)))
                    << "step " << step << " row " << r << " col " << c;
            }
        }
        ASSERT_EQ(term.cursorShown(), screen.cursorVisible()) << "step " << step;
        // Shown or hidden, the cursor stands where the screen has it.
        ASSERT_FALSE(term.pending()) << "step " << step;
        ASSERT_EQ(term.row(), writer.top() + screen.cursorRow()) << "step " << step;
        ASSERT_EQ(term.col(), writer.left() + screen.cursorCol()) << "step " << step;
        if (screen.cursorVisible()) {
            const int codes[] = {3, 5, 1};
            ASSERT_EQ(term.shape(), codes[static_cast<int>(screen.cursorShape())]);
        }
    }
}

TEST(ScreenWriter, EveryFrameReachesTheTerminalExactly) {
    struct Case {
        const char* name;
        TerminalTraits traits;
    };
    std::vector<Case> cases;
    cases.push_back({"80 x 25 with repeat", traits()});
    TerminalTraits plain = traits();
    plain.repeat = plain.repeatMultibyte = plain.columnAddress = plain.rowAddress = false;
    cases.push_back({"no repeat, no row or column address", plain});
    TerminalTraits tmux = traits();
    tmux.repeatMultibyte = false;
    cases.push_back({"repeat of single bytes only", tmux});
    cases.push_back({"centred in 101 x 30", traits(30, 101)});
    TerminalTraits eight = traits();
    eight.colours = ColourDepth::Eight;
    cases.push_back({"eight colours", eight});
    TerminalTraits mono = traits(26, 81);
    mono.colours = ColourDepth::Monochrome;
    cases.push_back({"monochrome", mono});
    TerminalTraits erases = traits(30, 101);
    erases.eraseBelow = erases.eraseLine = erases.eraseChars = true;
    erases.repeat = erases.repeatMultibyte = false;
    cases.push_back({"erases, centred, back colour erase", erases});
    erases.backColourErase = false;
    cases.push_back({"erases, centred, no back colour erase", erases});
    mono.eraseBelow = mono.eraseLine = mono.eraseChars = true;
    mono.backColourErase = false;
    cases.push_back({"erases, monochrome, no back colour erase", mono});
    for (unsigned seed = 1; seed <= 3; ++seed) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            checkRandomFrames(c.traits, seed);
        }
    }
}

// A screen whose hidden cursor stands off the screen, where the writer does
// not take it: the moves of these tests are the drawing's alone.
TextScreen unplaced() {
    TextScreen s;
    s.setCursor(0, 0);
    return s;
}

// The text screen as a field editor leaves it after a typed character.
void type(TextScreen& s, int col, char ch) {
    s.writeChar(6, col, static_cast<std::uint8_t>(ch), 0x2F);
    s.setCursor(6, col + 1);
}

TEST(ScreenWriter, ATypedCharacterCostsOneByteAndAnUnchangedFrameNothing) {
    ScreenWriter w(traits());
    TextScreen s;
    s.writeText(6, 22, std::string(30, ' '), 0x2F);
    s.setCursor(6, 22);
    s.showCursor(true);
    EXPECT_FALSE(frameOf(w, s).empty());
    EXPECT_EQ(frameOf(w, s), "");

    type(s, 22, 'A');
    frameOf(w, s);  // the first may set the attribute
    type(s, 23, 'B');
    EXPECT_EQ(frameOf(w, s), "B");
    type(s, 24, 'C');
    EXPECT_EQ(frameOf(w, s), "C");
    EXPECT_EQ(frameOf(w, s), "");
}

TEST(ScreenWriter, RunsOfOneGlyphUseRepeatOnlyWhereTheTerminalHasItAndItIsShorter) {
    TextScreen s = unplaced();
    s.writeText(4, 1, std::string(80, '\xb0'), 0x07);
    s.writeText(5, 1, std::string(80, ' '), 0x1F);
    s.writeText(6, 1, "\xb0\xb0", 0x1E);      // two: the repeat is no shorter
    s.writeText(6, 3, "\xb0\xb0\xb0", 0x4E);  // three: it is
    s.writeText(6, 6, "xxxxx", 0x07);         // five single bytes: no shorter
    s.writeText(6, 11, "yyyyyy", 0x07);       // six: shorter

    ScreenWriter full(traits());
    std::string out = frameOf(full, s);
    EXPECT_TRUE(contains(out, shade + "\033[79b"));
    EXPECT_TRUE(contains(out, " \033[79b"));
    EXPECT_TRUE(contains(out, shade + shade + "\033["));
    EXPECT_TRUE(contains(out, shade + "\033[2b"));
    EXPECT_TRUE(contains(out, "xxxxx"));
    EXPECT_TRUE(contains(out, "y\033[5b"));

    TerminalTraits singleBytes = traits();  // as inside tmux
    singleBytes.repeatMultibyte = false;
    ScreenWriter tmux(singleBytes);
    out = frameOf(tmux, s);
    EXPECT_FALSE(repeated(out, shade));
    EXPECT_TRUE(contains(out, " \033[79b"));

    TerminalTraits none = traits();
    none.repeat = none.repeatMultibyte = false;
    ScreenWriter plain(none);
    out = frameOf(plain, s);
    EXPECT_FALSE(repeated(out, shade) || repeated(out, " ") || repeated(out, "y"));
    std::string row;
    for (int i = 0; i < 80; ++i) row += shade;
    EXPECT_TRUE(contains(out, row));
}

TEST(ScreenWriter, AttributesGoInOneSequenceOnlyWhenTheyChange) {
    ScreenWriter w(traits());
    TextScreen s = unplaced();
    std::string first = frameOf(w, s);
    EXPECT_EQ(first.rfind("\033(B\033[m\033[37;40m\033[H\033[2J", 0), 0u) << first;

    s.writeText(1, 1, "ab", 0x1F);  // white on blue
    s.writeText(1, 3, "cd", 0x1E);  // yellow on blue: the foreground only
    s.writeText(1, 5, "ef", 0x2E);  // yellow on green: the background only
    s.writeText(1, 7, "gh", 0x2E);
    EXPECT_EQ(frameOf(w, s), "\033[H\033[97;44mab\033[93mcd\033[42mefgh");

    TerminalTraits t = traits();
    t.colours = ColourDepth::Eight;
    ScreenWriter eight(t);
    TextScreen e = unplaced();
    frameOf(eight, e);
    e.writeText(1, 1, "a", 0x1F);  // bright white: bold
    e.writeText(1, 2, "b", 0x97);  // dark again: bold off takes a reset
    EXPECT_EQ(frameOf(eight, e), "\033[H\033[1;44ma\033[0;37;44mb");
}

TEST(ScreenWriter, MonochromeShowsReverseBoldPlainAndUnderline) {
    TerminalTraits t = traits();
    t.colours = ColourDepth::Monochrome;
    struct Case {
        std::uint8_t attr;
        const char* sgr;
    };
    const Case cases[] = {
        {0x70, "\033[7m"}, {0x0F, "\033[1m"}, {0x07, ""}, {0x01, "\033[4m"}, {0x09, "\033[1;4m"},
    };
    for (const Case& c : cases) {
        ScreenWriter w(t);
        TextScreen s = unplaced();
        frameOf(w, s);
        s.writeChar(1, 1, 'x', c.attr);
        EXPECT_EQ(frameOf(w, s), std::string("\033[H") + c.sgr + "x") << int{c.attr};
    }
}

TEST(ScreenWriter, MovesTheCursorTheCheapestWay) {
    ScreenWriter w(traits());
    TextScreen s = unplaced();
    s.writeText(3, 1, "abcdefghij", 0x07);
    frameOf(w, s);
    // Writing an unchanged cell again is cheaper than a move over it.
    s.writeText(3, 2, "B", 0x07);
    s.writeText(3, 4, "D", 0x07);
    EXPECT_EQ(frameOf(w, s), "\033[3;2HBcD");
    // Far along the row: a forward move; back to the margin: a carriage return.
    s.writeText(3, 20, "X", 0x07);
    EXPECT_EQ(frameOf(w, s), "\033[15CX");
    s.writeText(3, 1, "A", 0x07);
    EXPECT_EQ(frameOf(w, s), "\rA");
    // The next row, same column.
    s.writeText(4, 2, "Y", 0x07);
    EXPECT_EQ(frameOf(w, s), "\033[BY");
    // Only the cursor, one cell back.
    s.setCursor(4, 2);
    s.showCursor(true);
    EXPECT_EQ(frameOf(w, s), "\b\033[3 q\033[?12l\033[?25h");
}

TEST(ScreenWriter, AHiddenCursorIsTakenToItsPlaceOnlyWhenItMoves) {
    ScreenWriter w(traits());
    TextScreen s;
    s.writeText(12, 31, " NEW", 0x2F);
    s.setCursor(12, 32);
    std::string first = frameOf(w, s);
    EXPECT_TRUE(first.size() > 8 && first.compare(first.size() - 8, 8, "\033[12;32H") == 0)
        << first;
    EXPECT_FALSE(contains(first, "\033[?25h"));
    EXPECT_EQ(frameOf(w, s), "");
    s.setCursor(14, 32);
    EXPECT_EQ(frameOf(w, s), "\033[2B");
}

TEST(ScreenWriter, AfterTheLastColumnTheCursorIsPlacedAnew) {
    ScreenWriter w(traits());
    TextScreen s = unplaced();
    frameOf(w, s);
    s.writeChar(2, 80, 'x', 0x07);
    s.writeChar(3, 1, 'y', 0x07);
    // Past column 80 the cursor waits to wrap, differently by terminal.
    EXPECT_EQ(frameOf(w, s), "\033[2;80Hx\033[3Hy");

    // The bottom-right cell of a terminal that would scroll on it.
    TerminalTraits t = traits();
    t.lastCellScrolls = true;
    t.autoWrapOff = "\033[?7l";
    t.autoWrapOn = "\033[?7h";
    ScreenWriter scrolls(t);
    TextScreen b = unplaced();
    frameOf(scrolls, b);
    b.writeText(25, 77, "abcd", 0x07);
    EXPECT_EQ(frameOf(scrolls, b), "\033[25;77Habc\033[?7ld\033[?7h");
    t.autoWrapOff = t.autoWrapOn = "";
    ScreenWriter cannot(t);
    frameOf(cannot, b);
    b.writeText(25, 74, "zzzzzzz", 0x07);
    // Column 80 is left alone, and the cursor stays known before it.
    EXPECT_EQ(frameOf(cannot, b), "\033[6Dz\033[5b");
}

TEST(ScreenWriter, TheScreenSitsCentredAndTheMarginsAreBlank) {
    ScreenWriter w(traits(31, 100));
    EXPECT_EQ(w.top(), 3);
    EXPECT_EQ(w.left(), 10);
    TextScreen s = unplaced();
    s.writeChar(1, 1, 'x', 0x07);
    s.setCursor(1, 2);
    s.showCursor(true);
    std::string out = frameOf(w, s);
    EXPECT_TRUE(contains(out, "\033[4;11Hx"));
    EXPECT_TRUE(contains(out, "\033[4;12H\033[3 q"));

    // Where erasing leaves the terminal's own colours, the margins are
    // written blank in white on black.
    TerminalTraits t = traits(27, 82);
    t.backColourErase = false;
    ScreenWriter noBce(t);
    out = frameOf(noBce, TextScreen{});
    EXPECT_TRUE(contains(out, "\033[37;40m\033[H\033[2J \033[81b")) << out;
    EXPECT_TRUE(contains(out, "\033[2H \033[80C "));

    // Too small for the screen: no frame.
    ScreenWriter small(traits(24, 80));
    EXPECT_TRUE(small.tooSmall());
    EXPECT_EQ(frameOf(small, s), "");
}

// Rows 10 to 25 cleared: one erase below where it leaves no margin in the
// screen's colour, else an erase to the end of each row where that does not,
// else the blanks themselves.
TEST(ScreenWriter, ABlankTailIsErasedOnlyWhereTheEraseKeepsTheMargins) {
    struct Case {
        const char* name;
        int rows, cols;
        bool eraseBelow;
        std::uint8_t attr;
        bool below, toEndOfRow;  // CSI J, CSI K sent
    } cases[] = {
        {"80 x 25, blue", 25, 80, true, 0x1F, true, false},
        {"80 x 25, blue, no erase below", 25, 80, false, 0x1F, false, true},
        {"a margin on the right, blue", 25, 81, true, 0x1F, false, false},
        {"a margin below, blue", 26, 80, true, 0x1F, false, true},
        {"margins all round, black as they are", 30, 101, true, 0x07, true, false},
    };
    for (const Case& c : cases) {
        TerminalTraits t = traits(c.rows, c.cols);
        t.eraseBelow = c.eraseBelow;
        t.eraseLine = true;
        ScreenWriter w(t);
        TextScreen s = unplaced();
        for (int r = 10; r <= 25; ++r) s.writeText(r, 1, std::string(80, 'x'), c.attr);
        frameOf(w, s);
        for (int r = 10; r <= 25; ++r) s.writeText(r, 1, std::string(80, ' '), c.attr);
        const std::string out = frameOf(w, s);
        EXPECT_EQ(contains(out, "\033[J"), c.below) << c.name << ": " << out;
        EXPECT_EQ(contains(out, "\033[K"), c.toEndOfRow) << c.name << ": " << out;
    }
}

TEST(ScreenWriter, CursorShownHiddenAndShapedOnlyOnChange) {
    ScreenWriter w(traits());
    TextScreen s = unplaced();
    std::string out = frameOf(w, s);
    EXPECT_TRUE(contains(out, "\033[?25l"));
    s.showCursor(true);
    s.setCursor(5, 5);
    s.setCursorShape(CursorShape::HalfBlock);
    out = frameOf(w, s);
    EXPECT_TRUE(contains(out, "\033[5;5H\033[5 q\033[?12l\033[?25h"));
    s.setCursor(5, 6);
    EXPECT_EQ(frameOf(w, s), " ");  // the blank under it written again: one byte
    s.setCursorShape(CursorShape::FullBlock);
    EXPECT_EQ(frameOf(w, s), "\033[1 q");
    s.showCursor(false);
    EXPECT_EQ(frameOf(w, s), "\033[?25l");
    s.showCursor(true);
    EXPECT_EQ(frameOf(w, s), "\033[?12l\033[?25h");
}

TEST(ScreenWriter, AfterForgettingAFrameClearsAndRepaintsEverything) {
    ScreenWriter w(traits());
    TextScreen s = unplaced();
    s.writeText(10, 10, "HELLO", 0x1F);
    s.setCursor(10, 15);
    s.showCursor(true);
    std::string first = frameOf(w, s);
    EXPECT_EQ(frameOf(w, s), "");
    w.forget();
    EXPECT_EQ(frameOf(w, s), first);

    // The notice of a terminal too small: the next frame repaints.
    w.resize(20, 60);
    std::string notice;
    w.notice("TOO SMALL", notice);
    EXPECT_EQ(notice, "\033(B\033[m\033[37;40m\033[H\033[2J\033[11;26HTOO SMALL\033[?25l");
    w.resize(25, 80);
    EXPECT_EQ(frameOf(w, s), first);
}

TEST(ScreenWriter, WithoutUtf8GlyphsGoThroughTheLineDrawingSet) {
    TerminalTraits t = traits();
    t.utf8 = false;
    t.lineDrawing = "qqxxaa00";  // no corners: those become plain '+'
    ScreenWriter w(t);
    TextScreen s = unplaced();
    frameOf(w, s);
    s.writeText(1, 1,
                "\xc4\xcd\xb3\xda"
                "A\xb0\xb2\x9b",  // a scroll bar's track and slider differ
                0x07);
    EXPECT_EQ(frameOf(w, s), "\033[H\033(0qqx\033(B+A\033(0a0\033(Bc");
}

}  // namespace
