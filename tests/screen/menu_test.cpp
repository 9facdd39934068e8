/*
 * Runs a three-item menu on a scripted terminal and checks what it draws, which item it ends on
 * and what it reports. A test queues keys or clicks and calls process(), which reads commands from
 * the menu dispatcher until one ends the menu; the outcome is then read from lastCommand() and
 * currentItemKey(). The highlight survives from one process() to the next, and several tests build
 * on that. Input that does not end the menu would exhaust the script and throw.
 */
#include "screen/menu.h"

#include <gtest/gtest.h>

#include "numbered_scheme.h"
#include "screen/console.h"
#include "screen/scripted_terminal.h"

namespace {

using namespace keys;

// Three items on rows 2, 4, 6 of a 22 x 7 interior; the first item's select
// character is the blank that starts its text.
struct MenuFixture {
    ScriptedTerminal terminal;
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    Menu menu{console, dispatchers.menu};
    std::vector<std::int32_t> reports;  // keys of the reported items, -1 for none

    // Mouse input is switched on at the dispatcher, not at the menu. The interior spans columns 31
    // to 52 and rows 11 to 17, so an item on row r appears on screen row 10 + r: 12, 14 and 16.
    // Items are added after init() and closed by itemsDone(). The help callback captures this, so
    // the fixture must stay where it was built.
    explicit MenuFixture(bool mouse = false) {
        if (mouse) dispatchers.menu.commandOptionsOn(coMouse);
        EXPECT_EQ(menu.init({31, 11, 52, 17}, numberedScheme(), woFramed | woSaveUnder | woClear),
                  0);
        menu.menuOptionsOn(moSelectChar | moSelectChooses | moAltSelect);
        menu.window().addShadow();
        menu.window().setHeader(" FIXTURE ", {0x2F, 0x70});
        menu.addItem("  NEW ONE  ", 2, 1, 0, "First");
        menu.addItem("UPDATE ONE", 4, 1, 1, "Second");
        menu.addItem("REMOVE ONE", 6, 1, 2, "Third");
        menu.itemsDone();
        menu.setItemHelpProc(
            [this](const MenuItem* item, Menu&) { reports.push_back(item ? item->key : -1); });
    }
};

TEST(Menu, DrawsBarsWithTheSelectCharacterInItsOwnPair) {
    MenuFixture f;
    f.menu.setHighlighted(2);
    f.menu.draw();
    const TextScreen& s = f.console.screen();
    EXPECT_EQ(s.rowText(12).substr(30, 22), "   NEW ONE            ");
    EXPECT_EQ(s.rowText(14).substr(30, 22), " UPDATE ONE           ");
    for (int col = 31; col <= 52; ++col) {
        // Expected attributes are 0x40 plus a pair number, which shows the pair each cell was
        // drawn with. The highlighted bar is uniform, its select character included; on the other
        // items column 32 stands out, even where it holds a blank.
        EXPECT_EQ(s.cell(14, col).attr, 0x40 + pairs::menuHighlight) << col;
        EXPECT_EQ(s.cell(16, col).attr, col == 32 ? 0x40 + pairs::menuSelectChar : 0x40) << col;
        EXPECT_EQ(s.cell(12, col).attr, col == 32 ? 0x40 + pairs::menuSelectChar : 0x40) << col;
        EXPECT_EQ(s.cell(13, col), (Cell{' ', 0x40})) << col;
    }
    EXPECT_EQ(s.cell(16, 32).ch, 'R');
    EXPECT_EQ(s.cell(12, 32).ch, ' ');
}

// Items are counted from 1 in start, while key holds the item keys 0 to 2, so a menu left on item
// 3 gives key 2.
struct KeyCase {
    const char* name;
    int start;               // highlighted item before the keys
    std::vector<Key> input;  // ends the menu
    Command command;
    std::int32_t key;  // currentItemKey afterwards
};

TEST(Menu, KeysChooseAndMove) {
    const Key u = keyForChar('u'), U = keyForChar('U'), r = keyForChar('r'), R = keyForChar('R'),
              n = keyForChar('n'), N = keyForChar('N');
    // A select character chooses at once, so one key can end a case; the others need Enter or Esc
    // last. After ^Q, Alt-U is taken as the second key of a failed pair, so the highlight stays on
    // item 1. In the Ctrl-X case the highlight goes 1, 2, 3 and back to 2, which is key 1.
    const KeyCase cases[] = {
        {"u from 1", 1, {u}, cmdSelect, 1},
        {"U from 3", 3, {U}, cmdSelect, 1},
        {"r from 2", 2, {r}, cmdSelect, 2},
        {"R from 3 finds itself", 3, {R}, cmdSelect, 2},
        {"space chooses item 1", 3, {space}, cmdSelect, 0},
        {"n and N do nothing", 2, {n, N, esc}, cmdQuit, 1},
        {"Alt-U", 1, {alt('U')}, cmdSelect, 1},
        {"Alt-R", 1, {alt('R')}, cmdSelect, 2},
        {"Alt-N is ignored", 1, {alt('N'), altDigit('1'), esc}, cmdQuit, 0},
        {"an unknown pair spends its Alt letter", 1, {ctrl('Q'), alt('U'), esc}, cmdQuit, 0},
        {"Up wraps from the first", 1, {up, enter}, cmdSelect, 2},
        {"Down wraps from the last", 3, {down, enter}, cmdSelect, 0},
        {"Ctrl-E and Ctrl-X move too", 1, {ctrl('X'), ctrl('X'), ctrl('E'), enter}, cmdSelect, 1},
        {"End then Home", 2, {end, home, enter}, cmdSelect, 0},
        {"^Q ^C and ^Q r",
         1,
         {ctrl('Q'), ctrl('C'), ctrl('Q'), keyForChar('r'), down, enter},
         cmdSelect,
         1},
        {"Left and Right do nothing", 2, {left, right, ctrl('S'), ctrl('D'), enter}, cmdSelect, 1},
        {"F1 and unbound keys do nothing", 2, {f1, f5, ctrl('B'), esc}, cmdQuit, 1},
        {"clicks without mouse input are skipped", 1, {mouseLeft, mouseRight, enter}, cmdSelect, 0},
    };
    for (const KeyCase& c : cases) {
        MenuFixture f;
        f.menu.setHighlighted(c.start);
        for (Key k : c.input) f.terminal.key(k);
        f.menu.process();
        EXPECT_EQ(f.menu.lastCommand(), c.command) << c.name;
        EXPECT_EQ(f.menu.currentItemKey(), c.key) << c.name;
        EXPECT_EQ(f.terminal.pending(), 0u) << c.name;
    }
}

TEST(Menu, SelectCharacterOnlyHighlightsWithoutChooseAtOnce) {
    MenuFixture f;
    f.menu.menuOptionsOff(moSelectChooses);
    // Esc is needed now, because r moves to item 3 without ending the menu.
    f.terminal.keys({keyForChar('r'), esc});
    f.menu.process();
    EXPECT_EQ(f.menu.lastCommand(), cmdQuit);
    EXPECT_EQ(f.menu.currentItemKey(), 2);
}

TEST(Menu, ReportsHelpWhenTheHighlightDiffersFromTheLastReported) {
    MenuFixture f;
    // The first key of any kind reports; later only a change of item does.
    f.terminal.keys({left, right, down, down, up, esc});
    f.menu.process();
    // Left reports item key 0, Right changes nothing, the two Downs report 1 and 2, and Up reports
    // 1. Esc leaves the highlight alone and adds nothing.
    EXPECT_EQ(f.reports, (std::vector<std::int32_t>{0, 1, 2, 1}));

    // The next pass keeps the highlight and what was reported.
    f.menu.erase();
    f.reports.clear();
    f.terminal.keys({left, enter});
    f.menu.process();
    EXPECT_TRUE(f.reports.empty());

    // A key that both moves the highlight and ends the menu still reports the new item.
    f.terminal.keys({keyForChar('r')});
    f.menu.process();
    EXPECT_EQ(f.reports, (std::vector<std::int32_t>{2}));
}

TEST(Menu, MouseClicksHighlightChooseQuitAndAskForHelp) {
    MenuFixture f(true);
    int helps = 0;
    f.dispatchers.menu.setHelpHandler([&](std::uint8_t, std::int32_t, std::uint16_t) { ++helps; });
    // A left click on another item only highlights it; a click on the highlighted one chooses. The
    // last click therefore also proves that the four between left the highlight on item 2, the
    // help request over item 1 included.
    f.terminal
        .click(14, 45)  // item 2: highlight
        .click(13, 40)  // blank row: nothing
        .click(10, 40)  // frame: nothing
        .click(16, 60)  // outside: nothing
        .click(12, 40, mouseBoth)
        .click(14, 31);  // item 2 again: choose
    f.menu.process();
    EXPECT_EQ(f.menu.lastCommand(), cmdSelect);
    EXPECT_EQ(f.menu.currentItemKey(), 1);
    EXPECT_EQ(helps, 1);

    // Quitting by the right button ignores the item under it: row 16 is item 3, but the key stays
    // 1.
    f.terminal.click(16, 40, mouseRight);
    f.menu.process();
    EXPECT_EQ(f.menu.lastCommand(), cmdQuit);
    EXPECT_EQ(f.menu.currentItemKey(), 1);
}

TEST(Menu, EraseRestoresAndDestroyReleases) {
    MenuFixture f;
    TextScreen& s = f.console.screen();
    // Fills the row with a visible character, so that text not put back by erase() would show.
    s.writeText(12, 1, std::string(80, '\xB0'), 0x07);
    // A copy, since s refers to the live screen that draw() changes.
    const TextScreen before = s;
    f.menu.draw();
    EXPECT_NE(s.rowText(12), before.rowText(12));
    f.menu.erase();
    for (int r = 1; r <= TextScreen::rows; ++r) EXPECT_EQ(s.rowText(r), before.rowText(r));
    f.menu.destroy();
    EXPECT_TRUE(f.menu.items().empty());
    EXPECT_EQ(f.menu.currentItemKey(), -1);
}

TEST(Menu, ALostLinkEndsItWithoutAChoice) {
    MenuFixture f;
    f.terminal.keys({down}).loseLink();
    EXPECT_EQ(f.menu.process(), cmdLinkLost);
    EXPECT_EQ(f.menu.lastCommand(), cmdLinkLost);
    // The move made before the loss is kept, but it does not count as a choice.
    EXPECT_EQ(f.menu.highlighted(), 2);
}

}  // namespace
