/*
 * Runs the application menu and the one-row help line against a scripted terminal and checks the
 * resulting commands, item keys and screen cells. Input events are queued first, then the menu's
 * process call consumes them until one selects or quits, after which the fixture is inspected.
 * Because process returns only on such an ending, scripts whose keys should do nothing finish with
 * Esc or Enter. The help line tests need no input: they create a window on row 25, draw it and
 * compare the row before and after.
 */
#include "app/application_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "app/colours.h"
#include "app/help_line.h"
#include "screen/console.h"
#include "screen/key_decoder.h"
#include "screen/key_dispatcher.h"
#include "screen/menu.h"
#include "screen/scripted_terminal.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace {

using namespace keys;

// Screen rows of the three item bars (interior rows 2, 4, 6 below row 10's frame).
constexpr int newRow = 12, updateRow = 14, removalRow = 16;

// Members are built in declaration order and each refers to an earlier one: the console to the
// terminal, the dispatchers to the console, the menu to both. Reordering them would hand out
// references to objects not yet constructed.
struct MenuFixture {
    explicit MenuFixture(bool mouse = true) : terminal(mouse) {
        EXPECT_EQ(initApplicationMenu(menu, MenuColours), 0);
        // Mouse commands are switched on only together with the terminal's own mouse flag, so a
        // fixture made with false lacks both.
        if (mouse) dispatchers.menu.commandOptionsOn(coMouse);
    }
    ScriptedTerminal terminal;
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    Menu menu{console, dispatchers.menu};
};

// Row and column stay 0 because a key press has no position; clickAt fills them in for mouse
// buttons.
KeyEvent k(Key key) {
    return {key, 0, 0};
}
KeyEvent clickAt(int row, int col, Key button = mouseLeft) {
    return {button, row, col};
}
// The keys the bytes give as a terminal sends them (utf8: under a UTF-8 locale).
std::vector<KeyEvent> sent(std::string_view bytes, std::vector<KeyEvent> then = {},
                           bool utf8 = true) {
    // A new decoder for each call keeps a partial sequence from leaking into the next case.
    KeyDecoder decoder(utf8);
    std::vector<KeyEvent> events = decoder.feed(bytes);
    // These events bypass the decoder. An Esc passed here arrives as a finished key, whereas an
    // escape byte in the input can also begin a sequence, as the paste markers do.
    events.insert(events.end(), then.begin(), then.end());
    return events;
}

struct Case {
    const char* name;
    std::vector<KeyEvent> input;
    Command command;    // the command that ended the menu
    // Also checked after cmdQuit, where it is the key of the item that was highlighted when the
    // menu closed.
    std::int32_t item;  // currentItemKey afterwards
};

TEST(ApplicationMenu, KeysAndClicksChooseOrMove) {
    // Several cases that should change nothing move Down first, so staying on the update item
    // differs from falling back to the first. Example for moves: Ctrl-X twice goes from new to
    // update to removal, and Ctrl-E returns to update. The two clicks at columns 31 and 52 hit
    // both ends of the same bar: the first highlights it, the second chooses it.
    const Case cases[] = {
        {"Enter on the first item", {k(enter)}, cmdSelect, newApplicationKey},
        {"Esc keeps the highlighted key", {k(down), k(esc)}, cmdQuit, updateApplicationKey},
        {"u chooses update", {k(keyForChar('u'))}, cmdSelect, updateApplicationKey},
        {"U chooses update", {k(keyForChar('U'))}, cmdSelect, updateApplicationKey},
        {"u from the last item", {k(end), k(keyForChar('u'))}, cmdSelect, updateApplicationKey},
        {"r chooses removal", {k(keyForChar('r'))}, cmdSelect, removalApplicationKey},
        {"R chooses removal", {k(down), k(keyForChar('R'))}, cmdSelect, removalApplicationKey},
        {"space chooses new", {k(end), k(space)}, cmdSelect, newApplicationKey},
        {"n does nothing", {k(down), k(keyForChar('n')), k(esc)}, cmdQuit, updateApplicationKey},
        {"N does nothing", {k(keyForChar('N')), k(esc)}, cmdQuit, newApplicationKey},
        {"Alt-U chooses update", {k(alt('U'))}, cmdSelect, updateApplicationKey},
        {"Alt-R chooses removal", {k(alt('R'))}, cmdSelect, removalApplicationKey},
        {"Alt-N is ignored", {k(alt('N')), k(esc)}, cmdQuit, newApplicationKey},
        {"Alt-1 is ignored", {k(altDigit('1')), k(esc)}, cmdQuit, newApplicationKey},
        // A Meta key that sets the eighth bit: U+00F2 is Alt-r, U+00D5 Alt-U.
        {"ò chooses removal", sent("\xc3\xb2"), cmdSelect, removalApplicationKey},
        {"Ò chooses removal", sent("\xc3\x92"), cmdSelect, removalApplicationKey},
        {"õ chooses update", sent("\xc3\xb5"), cmdSelect, updateApplicationKey},
        {"Õ chooses update", sent("\xc3\x95"), cmdSelect, updateApplicationKey},
        {"î (Alt-n) is ignored", sent("\xc3\xae", {k(esc)}), cmdQuit, newApplicationKey},
        {"no-break space (Alt-space) is ignored", sent("\xc2\xa0", {k(esc)}), cmdQuit,
         newApplicationKey},
        {"a pasted ò is no key", sent("\x1b[200~\xc3\xb2\x1b[201~", {k(esc)}), cmdQuit,
         newApplicationKey},
        {"the meta byte without UTF-8", sent("\xf2", {}, false), cmdSelect, removalApplicationKey},
        {"Up from the first wraps", {k(up), k(esc)}, cmdQuit, removalApplicationKey},
        {"Down from the last wraps", {k(end), k(down), k(esc)}, cmdQuit, newApplicationKey},
        {"Ctrl-E and Ctrl-X move",
         {k(ctrl('X')), k(ctrl('X')), k(ctrl('E')), k(esc)},
         cmdQuit,
         updateApplicationKey},
        {"End then Home", {k(end), k(home), k(esc)}, cmdQuit, newApplicationKey},
        {"Ctrl-Q Ctrl-C is End",
         {k(ctrl('Q')), k(ctrl('C')), k(esc)},
         cmdQuit,
         removalApplicationKey},
        {"Ctrl-Q Ctrl-R is Home",
         {k(end), k(ctrl('Q')), k(ctrl('R')), k(esc)},
         cmdQuit,
         newApplicationKey},
        {"Left and Right do nothing",
         {k(down), k(left), k(right), k(esc)},
         cmdQuit,
         updateApplicationKey},
        {"F1 does nothing", {k(f1), k(enter)}, cmdSelect, newApplicationKey},
        {"click on another item highlights it",
         {clickAt(removalRow, 40), k(esc)},
         cmdQuit,
         removalApplicationKey},
        {"click on the highlighted item chooses it",
         {clickAt(updateRow, 31), clickAt(updateRow, 52)},
         cmdSelect,
         updateApplicationKey},
        {"click on a blank interior row does nothing",
         {clickAt(13, 40), k(esc)},
         cmdQuit,
         newApplicationKey},
        {"click on the frame does nothing",
         {clickAt(newRow, 30), k(esc)},
         cmdQuit,
         newApplicationKey},
        {"click outside does nothing", {clickAt(5, 5), k(esc)}, cmdQuit, newApplicationKey},
        {"right button quits", {k(down), clickAt(5, 5, mouseRight)}, cmdQuit, updateApplicationKey},
        {"both buttons are help and do nothing",
         {clickAt(newRow, 40, mouseBoth), k(enter)},
         cmdSelect,
         newApplicationKey},
    };
    for (const Case& c : cases) {
        // Each case gets its own menu, so the highlight starts on the new application item and the
        // beep count at zero.
        MenuFixture f;
        for (const KeyEvent& e : c.input) f.terminal.event(e);
        // With an empty handler a help request has no effect, so F1 and the two-button click must
        // leave the highlighted item for Enter to choose.
        f.dispatchers.menu.setHelpHandler([](std::uint8_t, std::int32_t, std::uint16_t) {});
        f.menu.draw();
        f.menu.process();
        EXPECT_EQ(f.menu.lastCommand(), c.command) << c.name;
        EXPECT_EQ(f.menu.currentItemKey(), c.item) << c.name;
        // Events left in the queue mean an earlier one already closed the menu, which the command
        // and item alone may not reveal.
        EXPECT_EQ(f.terminal.pending(), 0u) << c.name << ": the menu ended early";
        EXPECT_EQ(f.terminal.beeps(), 0) << c.name;
    }
}

TEST(ApplicationMenu, ClicksAreIgnoredWithoutMouseInput) {
    MenuFixture f(false);
    f.terminal.click(removalRow, 40).click(newRow, 40).click(5, 5, mouseRight).key(esc);
    // The menu is processed without being drawn, since only its state is checked here.
    f.menu.process();
    EXPECT_EQ(f.menu.lastCommand(), cmdQuit);
    EXPECT_EQ(f.menu.currentItemKey(), newApplicationKey);
    // This tells Esc from the right click: both would give cmdQuit, but a right click that counted
    // would leave Esc unread.
    EXPECT_EQ(f.terminal.pending(), 0u);
}

TEST(ApplicationMenu, EraseGivesBackWhatTheMenuAndShadowCovered) {
    MenuFixture f;
    TextScreen& screen = f.console.screen();
    // A visible fill character makes cells that are not restored stand out from plain blanks.
    screen.setFillChar(0xB0);
    screen.clear();
    // A full copy, so drawing on the live screen leaves it unchanged for the comparison.
    const TextScreen before = screen;
    f.menu.draw();
    // Row 19 lies just below the frame's last row, 18, so only the shadow reaches it.
    EXPECT_NE(screen.cell(19, 40), before.cell(19, 40));  // the shadow recoloured it
    f.menu.erase();
    for (int row = 1; row <= TextScreen::rows; ++row)
        EXPECT_EQ(cp437ToUtf8(screen.rowText(row)), cp437ToUtf8(before.rowText(row))) << row;
    // The row comparison covers characters only, so the attribute the shadow changed is checked
    // separately.
    EXPECT_EQ(screen.cell(19, 40).attr, 0x07);
}

TEST(HelpLine, CoversRowTwentyFiveAndGivesItBack) {
    ScriptedTerminal terminal;
    Console console(terminal);
    TextScreen& screen = console.screen();
    // Written before the window is drawn, with an attribute unlike the help line's 0x70, so both
    // text and colour can be checked after erase.
    screen.writeText(25, 1, "ESC-EXIT", 0x74);
    std::optional<Window> helpLine;
    // The window is created inside the optional. The assertion stops the test on failure, before
    // the empty optional is dereferenced.
    ASSERT_EQ(initHelpLine(helpLine, screen), 0);
    // An interior of all 80 columns inside a single outer row leaves no room for a frame.
    EXPECT_EQ(helpLine->interior().left, 1);
    EXPECT_EQ(helpLine->interior().right, 80);
    EXPECT_EQ(helpLine->outer().top, 25);
    EXPECT_EQ(helpLine->outer().bottom, 25);

    helpLine->draw();
    EXPECT_EQ(screen.rowText(25), std::string(80, ' '));
    for (int col : {1, 40, 80}) EXPECT_EQ(screen.cell(25, col).attr, 0x70) << col;
    EXPECT_EQ(screen.cell(24, 1), Cell{});  // nothing outside its row

    helpLine->erase();
    EXPECT_EQ(screen.rowText(25).substr(0, 8), "ESC-EXIT");
    EXPECT_EQ(screen.cell(25, 1).attr, 0x74);
}

TEST(HelpLine, ShowItemHelpFillsTheLineAndKeepsItsAttribute) {
    ScriptedTerminal terminal;
    Console console(terminal);
    TextScreen& screen = console.screen();
    std::optional<Window> helpLine;
    ASSERT_EQ(initHelpLine(helpLine, screen), 0);
    helpLine->draw();

    const MenuItem item{"UPDATED APPLICATION", 4, 1, 1, "Update Application Already in Network"};
    showItemHelp(*helpLine, &item);
    // The help text has 37 characters, so the other 43 columns must be blanks.
    EXPECT_EQ(screen.rowText(25), padRight(item.help, 80));
    EXPECT_EQ(screen.cell(25, 1).attr, 0x70);
    EXPECT_EQ(screen.cell(25, 80).attr, 0x70);

    // A shorter text (or none) leaves no trace of the longer one.
    showItemHelp(*helpLine, nullptr);
    EXPECT_EQ(screen.rowText(25), std::string(80, ' '));

    // A text longer than the line is clipped by the window, not wrapped.
    const MenuItem wide{"X", 2, 1, 0, std::string(90, 'h')};
    // Of the 90 letters, the first 80 fill the row and the last 10 are dropped. Row 24 staying
    // blank shows that nothing spilled upwards.
    showItemHelp(*helpLine, &wide);
    EXPECT_EQ(screen.rowText(25), std::string(80, 'h'));
    EXPECT_EQ(screen.rowText(24), std::string(80, ' '));
}

}  // namespace
