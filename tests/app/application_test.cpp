#include "app/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/scripted_terminal.h"
#include "text/clock.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace {

using namespace keys;

struct ProgramRun {
    explicit ProgramRun(bool mouse = false, bool mono = false) : terminal(mouse, mono) {}
    ScriptedTerminal terminal;
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    FixedClock clock{{2024, 3, 1}};
    AppContext context{console, dispatchers, clock};
    Application app{context};
};

std::string text(const TextScreen& s, int row, int col, int width) {
    return cp437ToUtf8(s.rowText(row).substr(col - 1, width));
}

std::string repeat(const std::string& glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
}

// Attribute of a run of cells on one row, as (colour, monochrome).
struct Span {
    int row, from, to;
    std::uint8_t colour, mono;
};

void expectSpans(const TextScreen& s, const std::vector<Span>& spans, bool mono) {
    for (const Span& sp : spans)
        for (int col = sp.from; col <= sp.to; ++col)
            EXPECT_EQ(s.cell(sp.row, col).attr, mono ? sp.mono : sp.colour)
                << "row " << sp.row << " col " << col << (mono ? " (mono)" : " (colour)");
}

const char* const menuPicture[] = {
    "╒═══ APP SELECTION ════╕", "│                      │", "│   NEW APPLICATION    │",
    "│                      │", "│ UPDATED APPLICATION  │", "│                      │",
    "│ REMOVAL APPLICATION  │", "│                      │", "╘══════════════════════╛",
};

const std::vector<Span> startUpSpans = {
    // header box; the program's name in its own colour
    {1, 1, 80, 0x31, 0x70},
    {2, 1, 32, 0x31, 0x70},
    {2, 33, 43, 0x3F, 0x70},
    {2, 44, 80, 0x31, 0x70},
    {3, 1, 80, 0x31, 0x70},
    // background
    {4, 1, 80, 0x07, 0x07},
    {10, 1, 29, 0x07, 0x07},
    {10, 54, 80, 0x07, 0x07},
    // frame with its header
    {10, 30, 33, 0x1A, 0x07},
    {10, 34, 48, 0x2F, 0x70},
    {10, 49, 53, 0x1A, 0x07},
    {11, 30, 30, 0x1A, 0x07},
    {17, 53, 53, 0x1A, 0x07},
    {18, 30, 53, 0x1A, 0x07},
    // items: the first highlighted, U and R in the select colour
    {11, 31, 52, 0x1F, 0x07},
    {12, 31, 52, 0x2F, 0x70},
    {13, 31, 52, 0x1F, 0x07},
    {14, 31, 31, 0x1F, 0x07},
    {14, 32, 32, 0x1E, 0x0F},
    {14, 33, 52, 0x1F, 0x07},
    {16, 31, 31, 0x1F, 0x07},
    {16, 32, 32, 0x1E, 0x0F},
    {16, 33, 52, 0x1F, 0x07},
    {17, 31, 52, 0x1F, 0x07},
    // shadow: two columns on the right from the second row, one row beneath
    {11, 54, 55, 0x08, 0x0F},
    {18, 54, 55, 0x08, 0x0F},
    {19, 32, 55, 0x08, 0x0F},
    {19, 31, 31, 0x07, 0x07},
    {19, 56, 56, 0x07, 0x07},
    {20, 30, 56, 0x07, 0x07},
    // the blank help line over the key line
    {25, 1, 80, 0x70, 0x70},
};

TEST(Application, StartUpScreen) {
    for (const bool mono : {false, true}) {
        ProgramRun r(false, mono);
        r.terminal.key(esc);
        EXPECT_EQ(r.app.run().exitCode, 0);
        ASSERT_FALSE(r.terminal.frames().empty());
        const TextScreen& s = r.terminal.frames().front();

        EXPECT_EQ(text(s, 1, 1, 80), "┌" + repeat("─", 78) + "┐");
        EXPECT_EQ(text(s, 3, 1, 80), "└" + repeat("─", 78) + "┘");
        EXPECT_EQ(text(s, 2, 1, 1), "│");
        EXPECT_EQ(text(s, 2, 80, 1), "│");
        EXPECT_EQ(text(s, 2, 33, 11), "BRELTA v1.2");

        for (int i = 0; i < 9; ++i) EXPECT_EQ(text(s, 10 + i, 30, 24), menuPicture[i]) << 10 + i;
        // The shadow recolours the light shade beneath it and keeps it.
        EXPECT_EQ(text(s, 11, 54, 2), "░░");
        EXPECT_EQ(text(s, 19, 32, 24), text(s, 20, 32, 24));
        EXPECT_EQ(text(s, 9, 1, 3), "░░░");

        EXPECT_EQ(s.rowText(25), std::string(80, ' '));
        EXPECT_FALSE(s.cursorVisible());
        expectSpans(s, startUpSpans, mono);
    }
}

TEST(Application, EscAtOnceEndsWithZeroAndABlankScreen) {
    ProgramRun r;
    r.terminal.key(esc);
    EXPECT_EQ(r.app.run().exitCode, 0);
    EXPECT_EQ(r.terminal.pending(), 0u);
    EXPECT_EQ(r.terminal.beeps(), 0);
    const TextScreen& s = r.terminal.lastFrame();
    for (int row = 1; row <= TextScreen::rows; ++row)
        for (int col = 1; col <= TextScreen::cols; ++col)
            ASSERT_EQ(s.cell(row, col), (Cell{' ', 0x07})) << row << "," << col;
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorCol(), 1);
}

TEST(Application, HelpLineShowsTheHighlightedItemAfterTheFirstKey) {
    ProgramRun r;
    // "n" changes nothing but still makes the menu report its item.
    r.terminal.key(keyForChar('n')).key(down).key(end).key(up).key(esc);
    EXPECT_EQ(r.app.run().exitCode, 0);
    const auto& frames = r.terminal.frames();
    ASSERT_GE(frames.size(), 5u);
    const char* const expected[] = {
        "", "First Time Application!", "Update Application Already in Network",
        "Remove Yourself From Network", "Update Application Already in Network"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frames[i].rowText(25), padRight(expected[i], 80)) << "frame " << i;
        EXPECT_EQ(frames[i].cell(25, 1).attr, 0x70) << "frame " << i;
    }
    // Moving off the first item shows its blank select character in the select colour.
    EXPECT_EQ(frames[2].cell(12, 32).attr, 0x1E);
    EXPECT_EQ(frames[2].cell(14, 31).attr, 0x2F);
}

TEST(Application, MouseWorksOnlyWhenTheTerminalHasOne) {
    {
        ProgramRun r(true);
        r.terminal.click(16, 40).key(f1).click(16, 40, mouseBoth).click(1, 1, mouseRight);
        EXPECT_EQ(r.app.run().exitCode, 0);
        EXPECT_EQ(r.terminal.pending(), 0u);
        EXPECT_EQ(r.terminal.frames()[1].cell(16, 40).attr, 0x2F);  // highlighted by the click
        EXPECT_EQ(r.terminal.frames()[1].rowText(25), padRight("Remove Yourself From Network", 80));
    }
    {
        ProgramRun r(false);
        r.terminal.click(16, 40).click(1, 1, mouseRight).key(esc);
        EXPECT_EQ(r.app.run().exitCode, 0);
        EXPECT_EQ(r.terminal.pending(), 0u);
        // Right before Esc: the first item is still highlighted and the help line
        // still blank, so the clicks reached the menu as no command at all.
        const TextScreen& beforeEsc = r.terminal.frames()[2];
        EXPECT_EQ(beforeEsc.cell(12, 40).attr, 0x2F);
        EXPECT_EQ(beforeEsc.cell(16, 40).attr, 0x1F);
        EXPECT_EQ(beforeEsc.rowText(25), std::string(80, ' '));
    }
}

bool showsMenu(const TextScreen& s) {
    return text(s, 10, 30, 19) == "╒═══ APP SELECTION ";
}
bool showsText(const TextScreen& s, const std::string& what) {
    for (int row = 1; row <= TextScreen::rows; ++row)
        if (s.rowText(row).find(what) != std::string::npos) return true;
    return false;
}

// Row 25 is the menu's help line, not the forms' key line: clicks on it do
// nothing, before a form has run and after one left by its own key line.
TEST(Application, TheMenuTakesNoClickOnItsHelpLine) {
    ProgramRun r(true);
    r.terminal.click(25, 3).click(25, 12).key(enter).click(25, 3);
    r.terminal.click(25, 3).click(25, 12).key(esc);
    EXPECT_EQ(r.app.run().exitCode, 0);
    EXPECT_EQ(r.terminal.pending(), 0u);
    const auto& frames = r.terminal.frames();
    ASSERT_EQ(frames.size(), 8u);  // and the blank screen at the end
    auto sameScreen = [](const TextScreen& a, const TextScreen& b) {
        for (int row = 1; row <= TextScreen::rows; ++row)
            for (int col = 1; col <= TextScreen::cols; ++col)
                if (a.cell(row, col).ch != b.cell(row, col).ch ||
                    a.cell(row, col).attr != b.cell(row, col).attr)
                    return false;
        return true;
    };
    // The first key of any kind shows the item's help; a click then changes nothing.
    EXPECT_EQ(frames[1].rowText(25), padRight("First Time Application!", 80));
    EXPECT_EQ(frames[1].cell(12, 40).attr, 0x2F);
    EXPECT_TRUE(sameScreen(frames[1], frames[2]));
    // Back from the form, left by a click on its ESC-EXIT.
    EXPECT_TRUE(showsMenu(frames[4]));
    EXPECT_TRUE(sameScreen(frames[4], frames[5]));
    EXPECT_TRUE(sameScreen(frames[5], frames[6]));
}

TEST(Application, AChoiceOpensItsFormAndTheMenuComesBackOnTheSameItem) {
    struct Case {
        const char* name;
        Key choice;
        int itemRow;            // screen row of the chosen item's bar
        const char* formLabel;  // a label only that form shows
    };
    const Case cases[] = {
        {"Enter on NEW", enter, 12, "HUB ADDRESS"},
        {"space chooses NEW", space, 12, "HUB ADDRESS"},
        {"U chooses UPDATED", keyForChar('U'), 14, "HUB ADDRESS"},
        {"r chooses REMOVAL", keyForChar('r'), 16, "CURRENT HUB"},
    };
    for (const Case& c : cases) {
        ProgramRun r;
        // Choose, leave the form, open it again at once with Enter, leave, quit.
        r.terminal.key(c.choice).key(esc).key(enter).key(esc).key(esc);
        EXPECT_EQ(r.app.run().exitCode, 0) << c.name;
        EXPECT_EQ(r.terminal.pending(), 0u) << c.name;

        std::vector<const TextScreen*> menus, forms;
        for (const TextScreen& f : r.terminal.frames()) {
            if (showsMenu(f)) menus.push_back(&f);
            if (showsText(f, c.formLabel)) forms.push_back(&f);
        }
        ASSERT_EQ(menus.size(), 3u) << c.name;
        ASSERT_GE(forms.size(), 2u) << c.name;
        // The menu and its help line are gone while a form is open: the key line shows.
        for (const TextScreen* f : forms) {
            EXPECT_FALSE(showsMenu(*f)) << c.name;
            EXPECT_EQ(f->rowText(25).substr(0, 17), "ESC-EXIT F10-SAVE") << c.name;
        }
        // Back from the form: the same item, and a blank help line.
        for (const TextScreen* f : {menus[1], menus[2]}) {
            EXPECT_EQ(f->cell(c.itemRow, 40).attr, 0x2F) << c.name;
            EXPECT_EQ(f->rowText(25), std::string(80, ' ')) << c.name;
            EXPECT_EQ(f->cell(25, 1).attr, 0x70) << c.name;
        }
        EXPECT_EQ(r.terminal.lastFrame().cell(12, 40), (Cell{' ', 0x07})) << c.name;
    }
}

}  // namespace
