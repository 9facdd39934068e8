/*
 * Drives a pick list with scripted keys and mouse clicks, then checks the highlighted item, the
 * command returned and the cells painted. The fixture wires terminal, console, dispatchers and
 * list together and fills the list with generated texts. Input is queued on the terminal first and
 * process() then consumes it, so every script has to finish with something that ends the list:
 * Esc, a choice, a right click or a lost link. The highlight outlives process(), which lets a test
 * read it afterwards or carry on from it.
 */
#include "screen/pick_list.h"

#include <gtest/gtest.h>

#include "numbered_scheme.h"
#include "screen/console.h"
#include "screen/scripted_terminal.h"
#include "text/strings.h"

namespace {

using namespace keys;

// Items two by two under the letters A to Z: item 2j-1 "X item k", item 2j
// "x item k" (lower case, so the search has to convert the text too). Item 9
// is 19 characters long, as wide as its cell.
std::string generatedItem(int k) {
    if (k == 9) return "Eighteen plus chars";
    // Two neighbours share a letter: 39 and 40 both give (k - 1) / 2 = 19, a T, and the odd one
    // keeps the capital. Item 52 reaches Z, so a count above 52 would run past the alphabet.
    const char letter = static_cast<char>('A' + (k - 1) / 2);
    return std::string(1, k % 2 ? letter : static_cast<char>(letter - 'A' + 'a')) + " item " +
           std::to_string(k);
}

struct ListFixture {
    // Members are initialised in the order declared, and each of the later ones is built from
    // those before it, so this order has to stay.
    ScriptedTerminal terminal;
    Console console;
    KeyDispatchers dispatchers;
    PickList list;

    // The interior asked for is 78 x 20; 19-wide items make 4 columns.
    ListFixture(int count, Rect interior = {2, 8, 79, 27}, int width = 19, bool mouse = false)
        : terminal(mouse),
          console(terminal),
          dispatchers(console),
          list(console, dispatchers.list) {
        if (mouse) dispatchers.list.commandOptionsOn(coMouse);
        const int status = list.init(
            interior, numberedScheme(), woFramed | woSaveUnder | woClear, width, count,
            [count](std::uint16_t item, std::uint8_t, std::uint8_t&, std::string& text, PickList&) {
                // A number outside 1 to count leaves the text untouched; that is how item 53 of 52
                // comes out empty. The count is captured by value, so the callback does not depend
                // on the constructor's parameter living on.
                if (item >= 1 && item <= count) text = generatedItem(item);
            });
        // ASSERT_EQ returns from its function and cannot be used in a constructor, so after a
        // failed init the calls below still run.
        EXPECT_EQ(status, 0);
        list.setHeader(" ITEMS ");
        list.addShadow();
        // Requested for every fixture, but without the mouse the frame keeps its plain border.
        list.addScrollBars(true);
        list.listOptionsOn(ploFirstLetter);
    }

    // Runs the list from `start` with the keys, then Esc; the highlighted item.
    int run(int start, const std::vector<Key>& input) {
        list.setHighlighted(start);
        for (Key k : input) terminal.key(k);
        terminal.key(esc);
        EXPECT_EQ(list.process(), cmdQuit);
        // Nothing left over proves that the final Esc ended the list, not one of the keys before
        // it.
        EXPECT_EQ(terminal.pending(), 0u);
        return list.highlighted();
    }
};

// The 78 columns hold four cells of 19 with two left over, and 52 items in 4 columns need 13 rows.
// The bottom therefore rises from 27 to 8 + 13 - 1 = 20, and the frame closes in row 21.
TEST(PickList, LaysOutColumnsAndRaisesTheBottom) {
    ListFixture f(52);
    EXPECT_EQ(f.list.columns(), 4);
    EXPECT_EQ(f.list.rows(), 13);
    EXPECT_EQ(f.list.window().interior().bottom, 20);
    f.list.draw();
    const TextScreen& s = f.console.screen();
    // Frame columns 1 to 80, rows 7 to 21; header (78 - 7) div 2 + 1 = 36 right of the corner.
    EXPECT_EQ(s.rowText(7).substr(36, 7), " ITEMS ");
    EXPECT_EQ(s.cell(7, 37).attr, 0x40 + pairs::header);
    EXPECT_EQ(s.cell(21, 1).ch, 212);
    EXPECT_EQ(s.cell(14, 80).ch, 179);  // no mouse, no scroll bar
    // Items 1, 14, 27, 40 head the columns at 2, 21, 40, 59; the last two columns stay blank.
    EXPECT_EQ(s.rowText(8).substr(1, 78),
              " A item 1          "
              " g item 14         "
              " N item 27         "
              " t item 40           ");
    // Item 9 is in row 8 + 8 = 16. The cell starts with a blank, so only 18 of its 19 characters
    // fit.
    EXPECT_EQ(s.rowText(16).substr(1, 19), " Eighteen plus char");
    for (int col = 2; col <= 20; ++col) EXPECT_EQ(s.cell(8, col).attr, 0x40 + pairs::listHighlight);
    EXPECT_EQ(s.cell(8, 21).attr, 0x40);
    EXPECT_EQ(s.cell(20, 78).attr, 0x40);
    // The shadow falls off the right edge and keeps the bottom row from column 3.
    EXPECT_EQ(s.cell(22, 2).attr, 0x07);
    EXPECT_EQ(s.cell(22, 3).attr, 0x40 + pairs::shadow);
    EXPECT_EQ(s.cell(22, 80).attr, 0x40 + pairs::shadow);
    // The full text stays available to the caller.
    EXPECT_EQ(f.list.itemText(9), "Eighteen plus chars");
    EXPECT_EQ(f.list.itemText(53), "");
}

struct MoveCase {
    const char* name;
    int count;
    int start;
    std::vector<Key> input;
    int expected;
};

// Items run down the columns: with 13 rows, column c, row r holds 13(c - 1) + r. Right from 40
// (row 1, column 4) goes on to row 2, column 1, item 2. With 50 items, Right from 38 would need
// item 51, so it wraps to 13. ^K swallows the key after it, otherwise the b would move the
// highlight to item 3.
TEST(PickList, NavigationWrapsAcrossColumnsAndRows) {
    const MoveCase cases[] = {
        // 52 items, 4 columns of 13.
        {"Down at the bottom of column 1", 52, 13, {down}, 14},
        {"Down from the last item", 52, 52, {down}, 1},
        {"Up from item 1", 52, 1, {up}, 52},
        {"Up at the top of column 2", 52, 14, {ctrl('E')}, 13},
        {"Left from column 2", 52, 15, {left}, 2},
        {"Left from item 1", 52, 1, {left}, 52},
        {"Left from column 1 row 2", 52, 2, {ctrl('S')}, 40},
        {"Right from column 1", 52, 1, {right}, 14},
        {"Right from the last column", 52, 40, {right}, 2},
        {"Right into the last item", 52, 39, {right}, 52},
        {"Right from the last item", 52, 52, {ctrl('D')}, 1},
        {"PgUp to the top of the column", 52, 20, {pgUp}, 14},
        {"PgUp at the top", 52, 14, {ctrl('R')}, 13},
        {"PgUp at item 1", 52, 1, {pgUp}, 52},
        {"PgDn to the bottom", 52, 15, {pgDn}, 26},
        {"PgDn at the bottom", 52, 26, {ctrl('C')}, 27},
        {"PgDn at the last item", 52, 52, {pgDn}, 1},
        {"End, Home", 52, 20, {end}, 52},
        {"Home", 52, 20, {home}, 1},
        {"^Q ^C", 52, 20, {ctrl('Q'), ctrl('C')}, 52},
        {"^Q r", 52, 20, {ctrl('Q'), keyForChar('r')}, 1},
        {"keys that change nothing",
         52,
         20,
         {ins, del, plus, minus, space, ctrlEnter, ctrlPgUp, ctrlPgDn, f7, f8, ctrl('K'),
          keyForChar('b'), ctrl('K'), keyForChar('K'), ctrl('K'), ctrl('H'), f1, alt('A')},
         20},
        // 50 items: the last column holds 40 to 50.
        {"50: Right with nothing to the right", 50, 38, {right}, 13},
        {"50: Right from row 13", 50, 13, {right, right, right}, 1},
        {"50: Left from row 13", 50, 13, {left}, 38},
        {"50: PgDn in the short column", 50, 45, {pgDn, pgDn}, 1},
        // 5 items in 4 columns: 2 rows, 3 columns used.
        {"5: Right past the used columns", 5, 5, {right}, 2},
        {"5: Right from the last row", 5, 4, {right}, 1},
        {"5: Left from row 2", 5, 2, {left}, 5},
        // One column: Up and Left go back, Down and Right forward, wrapping.
        {"1 column: Left", 5, 3, {left, left, left}, 5},
        {"1 column: Right", 5, 4, {right, right}, 1},
        {"1 column: Up", 5, 1, {up}, 5},
    };
    for (const MoveCase& c : cases) {
        // The name also picks the rectangle: a case starting with "1 column" gets an interior 11
        // wide, room for one column of 11.
        const bool single = std::string(c.name).starts_with("1 column");
        ListFixture f(c.count, single ? Rect{52, 8, 62, 19} : Rect{2, 8, 79, 27}, single ? 11 : 19);
        EXPECT_EQ(f.run(c.start, c.input), c.expected) << c.name;
    }
}

// The search begins after the highlighted item and wraps: from 1, t finds 39, then 40, then 39
// again. Without a match the highlight stays.
TEST(PickList, FirstLetterSearchCyclesAndWraps) {
    const Key t = keyForChar('t'), T = keyForChar('T');
    const MoveCase cases[] = {
        {"t", 52, 1, {t}, 39},
        {"t again: the lower-case item", 52, 1, {t, t}, 40},
        {"t once more: back to the first", 52, 1, {t, T, t}, 39},
        {"wraps past the last item", 52, 52, {keyForChar('a')}, 1},
        {"the highlighted item comes last", 52, 39, {t}, 40},
        {"no item starts with 7", 52, 20, {keyForChar('7')}, 20},
        {"nor with #", 52, 20, {keyForChar('#')}, 20},
    };
    for (const MoveCase& c : cases) {
        ListFixture f(c.count);
        EXPECT_EQ(f.run(c.start, c.input), c.expected) << c.name;
    }
    ListFixture off(52);
    off.list.listOptionsOff(ploFirstLetter);
    EXPECT_EQ(off.run(1, {t}), 1);
}

// Outer blanks are dropped but inner ones count, and the whole text must match: the 18 characters
// shown for item 9 do not find it. 0 means no item.
TEST(PickList, ItemMatchingTrimsBlanksAndIgnoresCase) {
    ListFixture f(52);
    const struct {
        const char* text;
        int item;
    } cases[] = {
        {"A item 1", 1},   {"  a ITEM 1  ", 1},        {"X ITEM 48", 48},
        {"x item 47", 47}, {"Eighteen plus chars", 9}, {"Eighteen plus char", 0},
        {"item 1", 0},     {"A  item 1", 0},           {"", 0},
        {"   ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(f.list.itemMatching(c.text), c.item) << c.text;
}

TEST(PickList, EnterChoosesAndEraseRestores) {
    ListFixture f(12, {52, 8, 62, 19}, 11);
    // A copy, not a reference, because it has to keep the screen as it was before the list was
    // drawn.
    const TextScreen before = f.console.screen();
    f.terminal.keys({down, down, enter});
    EXPECT_EQ(f.list.process(), cmdSelect);
    EXPECT_EQ(f.list.highlighted(), 3);
    f.list.erase();
    for (int r = 1; r <= TextScreen::rows; ++r)
        EXPECT_EQ(f.console.screen().rowText(r), before.rowText(r));
}

TEST(PickList, MouseClicksOnItemsAndScrollBars) {
    ListFixture f(52, {2, 8, 79, 27}, 19, true);
    const TextScreen& s = f.console.screen();
    f.list.draw();
    ASSERT_EQ(s.cell(8, 80).ch, 24);  // right bar: up arrow below the corner
    ASSERT_EQ(s.cell(21, 2).ch, 27);  // bottom bar: left arrow

    struct Click {
        const char* name;
        int row, col;
        int expected;
    } clicks[] = {
        {"an item", 9, 25, 15},
        {"the blank columns", 9, 78, 15},
        {"the frame", 7, 30, 15},
        {"up arrow", 8, 80, 14},
        {"down arrow", 20, 80, 15},
        {"top of the track", 9, 80, 1},
        {"bottom of the track", 19, 80, 52},
        {"left arrow", 21, 2, 39},
        {"right end of the bottom track", 21, 78, 52},
        {"left end of the bottom track", 21, 3, 13},
    };
    // The clicks share one list, so their order matters: the up arrow takes 15 to 14, the down
    // arrow takes it back, and the left arrow goes from 52 to 39. The left end of the bottom track
    // keeps row 13 and so gives item 13.
    for (const Click& c : clicks) {
        f.terminal.click(c.row, c.col).key(esc);
        f.list.process();
        EXPECT_EQ(f.list.highlighted(), c.expected) << c.name;
    }
    // The first click moves the highlight from 13 to item 1; the second, elsewhere in the same
    // cell, chooses it, so no Esc is needed.
    f.terminal.click(8, 2).click(8, 10);
    EXPECT_EQ(f.list.process(), cmdSelect);
    EXPECT_EQ(f.list.highlighted(), 1);
    f.terminal.click(12, 30, mouseRight);
    EXPECT_EQ(f.list.process(), cmdQuit);
}

TEST(PickList, MoreRowsThanFitScrollTheView) {
    // One column of 21 and five rows for 30 items: End must bring item 30 to the bottom row 9, and
    // Home item 1 back to row 5.
    ListFixture f(30, {10, 5, 30, 9}, 21);
    f.list.draw();
    const TextScreen& s = f.console.screen();
    f.terminal.keys({end, esc});
    f.list.process();
    EXPECT_EQ(s.rowText(9).substr(9, 10), " o item 30");
    EXPECT_EQ(s.cell(9, 10).attr, 0x40 + pairs::listHighlight);
    f.terminal.keys({home, esc});
    f.list.process();
    EXPECT_EQ(s.rowText(5).substr(9, 9), " A item 1");
}

TEST(PickList, ALostLinkEndsItAsItStands) {
    ListFixture f(12, {52, 8, 62, 19}, 11);
    // No Esc follows, so run() would not do here: it queues one and expects cmdQuit. The Down
    // before the loss still counts and leaves item 2 highlighted.
    f.terminal.keys({down}).loseLink();
    EXPECT_EQ(f.list.process(), cmdLinkLost);
    EXPECT_EQ(f.list.lastCommand(), cmdLinkLost);
    EXPECT_EQ(f.list.highlighted(), 2);
}

}  // namespace
