/*
 * Feeds scripted keys and clicks through a console to the form, menu and list dispatchers, and
 * checks which command and key each read gives back. Most cases go through expectCases, which
 * queues the input first and then makes a single readCommand call, so a case also shows how many
 * keys one command uses up. The other tests keep one dispatcher over several reads, because they
 * check state that lasts: bound keys, click strips, mouse input and the one-time skip. The last
 * tests check the scripted terminal itself, whose loud failure on running dry keeps a wrong read
 * from hanging the run.
 */
#include "screen/key_dispatcher.h"

#include <gtest/gtest.h>

#include "screen/console.h"
#include "screen/scripted_terminal.h"

namespace {

using namespace keys;

// The members are built in the order they stand: the console needs the terminal, and the
// dispatchers need the console. Keys queued on the terminal later are still what the dispatchers
// read.
struct Fixture {
    ScriptedTerminal terminal;
    Console console{terminal};
    KeyDispatchers dispatchers{console};
};

struct Case {
    const char* name;
    std::vector<Key> input;
    Command command;
    // For a pair that matched this is the second key as typed, so ^K d reports the character d and
    // not Ctrl-D. For a pair that did not match it is the first key.
    Key key;  // the key reported with the command
};

// The dispatcher is picked by a function because it lives in a fixture made anew for each case.
// Options or bindings changed in one case therefore cannot reach the next.
void expectCases(KeyDispatcher& (*pick)(KeyDispatchers&), const std::vector<Case>& cases,
                 bool mouse = false) {
    for (const Case& c : cases) {
        Fixture f;
        KeyDispatcher& d = pick(f.dispatchers);
        if (mouse) d.commandOptionsOn(coMouse);
        for (Key k : c.input) f.terminal.key(k);
        const KeyCommand got = d.readCommand();
        EXPECT_EQ(got.command, c.command) << c.name;
        EXPECT_EQ(got.key, c.key) << c.name;
        // An unmatched pair must use up its second key too: after ^K s the s is gone, and is not
        // read as a character by the next command.
        EXPECT_EQ(f.terminal.pending(), 0u) << c.name << ": keys left unread";
    }
}

// These pickers must return a reference into the set they are given, since expectCases turns on
// mouse input in that very dispatcher.
KeyDispatcher& form(KeyDispatchers& d) {
    return d.form;
}
KeyDispatcher& menu(KeyDispatchers& d) {
    return d.menu;
}
KeyDispatcher& list(KeyDispatchers& d) {
    return d.list;
}

TEST(KeyDispatcher, TwoKeySequencesMatchTheSecondKeyInEveryCaseForm) {
    expectCases(form, {
                          {"^K d", {ctrl('K'), keyForChar('d')}, cmdDone, keyForChar('d')},
                          {"^K D", {ctrl('K'), keyForChar('D')}, cmdDone, keyForChar('D')},
                          {"^K ^D", {ctrl('K'), ctrl('D')}, cmdDone, ctrl('D')},
                          {"^K q", {ctrl('K'), keyForChar('q')}, cmdDone, keyForChar('q')},
                          {"^K Q", {ctrl('K'), keyForChar('Q')}, cmdDone, keyForChar('Q')},
                          {"^K ^Q", {ctrl('K'), ctrl('Q')}, cmdDone, ctrl('Q')},
                          // Save and exit: the save key no terminal takes.
                          {"^K x", {ctrl('K'), keyForChar('x')}, cmdSave, keyForChar('x')},
                          {"^K X", {ctrl('K'), keyForChar('X')}, cmdSave, keyForChar('X')},
                          {"^K ^X", {ctrl('K'), ctrl('X')}, cmdSave, ctrl('X')},
                          {"^K s: no such pair", {ctrl('K'), keyForChar('s')}, cmdNone, ctrl('K')},
                          {"^K F10: no such pair", {ctrl('K'), f10}, cmdNone, ctrl('K')},
                          {"^Q r", {ctrl('Q'), keyForChar('r')}, cmdFirstField, keyForChar('r')},
                          {"^Q ^C", {ctrl('Q'), ctrl('C')}, cmdLastField, ctrl('C')},
                          {"^Q L", {ctrl('Q'), keyForChar('L')}, cmdRestore, keyForChar('L')},
                          {"^Q y", {ctrl('Q'), keyForChar('y')}, cmdDeleteToEnd, keyForChar('y')},
                      });
    // A pair bound to cmdListNothing differs from an unbound one: list ^K b reports its second
    // key, b, while list ^K x gives cmdNone and reports the Ctrl-K.
    expectCases(list,
                {
                    {"list ^K b", {ctrl('K'), keyForChar('b')}, cmdListNothing, keyForChar('b')},
                    {"list ^K ^H", {ctrl('K'), ctrl('H')}, cmdListNothing, ctrl('H')},
                    {"list ^Q c", {ctrl('Q'), keyForChar('c')}, cmdEnd, keyForChar('c')},
                    {"list ^K x: no such pair", {ctrl('K'), keyForChar('x')}, cmdNone, ctrl('K')},
                });
}

TEST(KeyDispatcher, OneKeyBindingsAndUnboundKeys) {
    // One-key bindings match the whole key value, not just its character. 0x4E2B has the low byte
    // of '+' (0x2B) but is not keys::plus, so it comes out as cmdChar instead of cmdPlus.
    expectCases(form, {
                          {"Enter", {enter}, cmdSelect, enter},
                          {"Ctrl-Break", {ctrlBreak}, cmdQuit, ctrlBreak},
                          {"Ctrl-Enter", {ctrlEnter}, cmdDone, ctrlEnter},
                          {"space", {space}, cmdPlus, space},
                          {"plus", {plus}, cmdPlus, plus},
                          {"Ctrl-Backspace", {ctrlBackspace}, cmdBackspace, ctrlBackspace},
                          {"Ctrl-X alone is still Down", {ctrl('X')}, cmdDown, ctrl('X')},
                          {"Ctrl-B unbound", {ctrl('B')}, cmdNone, ctrl('B')},
                          {"F5 unbound", {f5}, cmdNone, f5},
                          {"Alt-A unbound", {alt('A')}, cmdNone, alt('A')},
                          {"a", {keyForChar('a')}, cmdChar, keyForChar('a')},
                          {"~", {keyForChar('~')}, cmdChar, keyForChar('~')},
                          {"byte 0x82", {0x0082}, cmdChar, 0x0082},
                          {"DEL char 127 without its key", {0x007F}, cmdNone, 0x007F},
                          {"keypad plus is only a character", {0x4E2B}, cmdChar, 0x4E2B},
                      });
    // The menu has no pair starting with Ctrl-K, so it is a key of its own.
    expectCases(menu, {
                          {"menu ^K", {ctrl('K')}, cmdNone, ctrl('K')},
                          {"menu space", {space}, cmdChar, space},
                          {"menu ^Z", {ctrl('Z')}, cmdDown, ctrl('Z')},
                      });
    // Space is cmdChar in the menu but cmdListNothing here, so a table's own binding comes before
    // the reading as a plain character.
    expectCases(list, {
                          {"list space", {space}, cmdListNothing, space},
                          {"list Ctrl-R", {ctrl('R')}, cmdPageUp, ctrl('R')},
                          {"list F8", {f8}, cmdListNothing, f8},
                      });
}

TEST(KeyDispatcher, MouseButtonsCountOnlyWithMouseInputOn) {
    // Off: the buttons are skipped, also as the second key of a pair.
    expectCases(
        form,
        {
            {"left, then a", {mouseLeft, mouseBoth, keyForChar('a')}, cmdChar, keyForChar('a')},
            {"^K, left, d", {ctrl('K'), mouseLeft, keyForChar('d')}, cmdDone, keyForChar('d')},
        });
    expectCases(form,
                {
                    {"left", {mouseLeft}, cmdMouseClick, mouseLeft},
                    {"right", {mouseRight}, cmdQuit, mouseRight},
                    {"both", {mouseBoth}, cmdHelp, mouseBoth},
                    {"middle", {mouseMiddle}, cmdSelect, mouseMiddle},
                },
                true);
    expectCases(menu, {{"menu middle unbound", {mouseMiddle}, cmdNone, mouseMiddle}}, true);
}

TEST(KeyDispatcher, ClickPositionIsRemembered) {
    Fixture f;
    f.dispatchers.list.commandOptionsOn(coMouse);
    f.terminal.click(7, 12);
    EXPECT_EQ(f.dispatchers.list.readCommand().command, cmdMouseClick);
    EXPECT_EQ(f.console.lastMouse().row, 7);
    EXPECT_EQ(f.console.lastMouse().col, 12);
}

TEST(KeyDispatcher, ALeftClickOnAStripReadsAsItsKey) {
    Fixture f;
    KeyDispatcher& d = f.dispatchers.form;
    // The form table starts without F10. Unless it is bound here, a click on the F10 strip would
    // have no cmdSave to lead to.
    d.bindKeys(cmdSave, 1, f10, 0);
    // The fields are the row, the first and last column, and the key. Both end columns belong to
    // the strip, which is why the clicks below probe 1 and 8, then 9, just outside.
    d.bindClick({25, 1, 8, esc});
    d.bindClick({25, 10, 17, f2});
    d.bindClick({25, 10, 17, f10});  // the same cells: rewritten in place
    EXPECT_EQ(d.clickKeys().size(), 2u);
    d.commandOptionsOn(coMouse);
    struct Click {
        int row, col;
        Key button;
        Command command;
        Key key;
    };
    const Click clicks[] = {
        {25, 1, mouseLeft, cmdQuit, esc},
        {25, 8, mouseLeft, cmdQuit, esc},
        {25, 9, mouseLeft, cmdMouseClick, mouseLeft},
        {25, 10, mouseLeft, cmdSave, f10},
        {25, 17, mouseLeft, cmdSave, f10},
        {25, 18, mouseLeft, cmdMouseClick, mouseLeft},
        {24, 12, mouseLeft, cmdMouseClick, mouseLeft},
        {25, 12, mouseRight, cmdQuit, mouseRight},  // only the left button reads as the key
    };
    for (const Click& c : clicks) {
        f.terminal.click(c.row, c.col, c.button);
        const KeyCommand got = d.readCommand();
        EXPECT_EQ(got.command, c.command) << c.row << "," << c.col;
        EXPECT_EQ(got.key, c.key) << c.row << "," << c.col;
    }
    // Skipped once, for the next key read, whatever it is.
    d.skipClickKeysOnce();
    f.terminal.click(25, 12).click(25, 12);
    EXPECT_EQ(d.readCommand().command, cmdMouseClick);
    EXPECT_EQ(d.readCommand().command, cmdSave);
    d.skipClickKeysOnce();
    // The typed character uses up the skip, although it is no click, so the click after it reads
    // as F10 again.
    f.terminal.key(keyForChar('a')).click(25, 12);
    EXPECT_EQ(d.readCommand().command, cmdChar);
    EXPECT_EQ(d.readCommand().command, cmdSave);
    // The other dispatchers have strips of their own, none here.
    f.dispatchers.menu.commandOptionsOn(coMouse);
    f.terminal.click(25, 12);
    EXPECT_EQ(f.dispatchers.menu.readCommand().command, cmdMouseClick);
    // Without mouse input the click is no key at all.
    d.commandOptionsOff(coMouse);
    f.terminal.click(25, 12).key(keyForChar('a'));
    EXPECT_EQ(d.readCommand().command, cmdChar);
}

TEST(KeyDispatcher, EntryTableHoldsItsBindingsAndRoomForF10) {
    Fixture f;
    KeyDispatcher& d = f.dispatchers.form;
    ASSERT_EQ(d.bindings().size(), 53u);
    // No second-key reader is needed here, as F10 starts no pair.
    EXPECT_EQ(d.translate(f10, nullptr).command, cmdNone);
    // Only the first round adds a row, taking the table from 53 to 54; the other 19 find F10 there
    // and rewrite it.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(d.bindKeys(cmdSave, 1, f10, 0));
    EXPECT_EQ(d.bindings().size(), 54u);
    EXPECT_EQ(d.translate(f10, nullptr).command, cmdSave);

    // Rebinding rewrites in place.
    ASSERT_TRUE(d.bindKeys(cmdNone, 2, ctrl('K'), ctrl('D')));
    // Binding to cmdNone keeps the row and does not free its space. The pair is stored with
    // Ctrl-D, yet the letter d below reaches the same row.
    EXPECT_EQ(d.bindings().size(), 54u);
    EXPECT_EQ(d.translate(ctrl('K'), [] { return keyForChar('d'); }).command, cmdNone);
}

TEST(KeyDispatcher, TableStopsGrowingAtItsCapacity) {
    Fixture f;
    KeyDispatcher& d = f.dispatchers.form;
    auto bytes = [&] {
        int n = 0;
        // A row counts two bytes for each key and two more: 4 for one key, 6 for a pair. The 53
        // rows at the start make 230, as 44 single keys (176) and 9 pairs (54).
        for (const KeyBinding& b : d.bindings()) n += 2 * b.keyCount + 2;
        return n;
    };
    EXPECT_EQ(bytes(), 230);
    // Five more one-key bindings (4 bytes each) fit in 250 bytes; then not even one more.
    int added = 0;
    // Each value of k must be new to the table, because rebinding a known key succeeds without
    // taking space and would be counted as well. Five rows bring 230 to 250, and the sixth call
    // returns false and ends the loop.
    for (Key k = f2; d.bindKeys(cmdSave, 1, k, 0); ++k) ++added;
    EXPECT_EQ(added, 5);
    EXPECT_LE(bytes(), KeyDispatcher::capacityBytes);
    EXPECT_FALSE(d.bindKeys(cmdSave, 2, ctrl('K'), ctrl('Z')));
    // An existing sequence can still be rebound when the table is full.
    EXPECT_TRUE(d.bindKeys(cmdSave, 1, esc, 0));
}

TEST(KeyDispatcher, RawKeysAndHelp) {
    Fixture f;
    KeyDispatcher& d = f.dispatchers.form;
    // The click is skipped because mouse input is off, and Ctrl-B comes back as it is, although
    // the form table has no command for it.
    f.terminal.keys({mouseLeft, ctrl('B')});
    EXPECT_EQ(d.readRawKey(), ctrl('B'));

    // The checks inside the handler prove nothing if it never runs, so the calls are counted.
    int calls = 0;
    d.setHelpHandler([&](std::uint8_t origin, std::int32_t item, std::uint16_t index) {
        ++calls;
        EXPECT_EQ(origin, 6);
        EXPECT_EQ(item, 0);
        EXPECT_EQ(index, 17);
    });
    d.requestHelp(6, 0, 17);
    EXPECT_EQ(calls, 1);
}

// The lost link is no key of any table: every dispatcher reports it, also
// where it cuts a two-key sequence short or stands for a raw key.
TEST(KeyDispatcher, ALostLinkGivesItsCommandInEveryTable) {
    // A pair cut short by the lost link reports linkLost, not the Ctrl-K that an ordinary failed
    // pair reports.
    const std::vector<Case> lost = {
        {"lost", {linkLost}, cmdLinkLost, linkLost},
        {"^K lost", {ctrl('K'), linkLost}, cmdLinkLost, linkLost},
        {"^Q lost", {ctrl('Q'), linkLost}, cmdLinkLost, linkLost},
    };
    expectCases(form, lost);
    expectCases(list, lost);
    // Only the first case suits the menu: Ctrl-K starts no pair there, so one read would return it
    // alone and leave the lost link unread.
    expectCases(menu, {lost[0]}, true);
    Fixture f;
    f.terminal.loseLink();
    EXPECT_EQ(f.dispatchers.form.readRawKey(), linkLost);
}

TEST(ScriptedTerminal, TypedCharactersGetTheirKeyboardCodes) {
    EXPECT_EQ(keyForChar(' '), space);
    EXPECT_EQ(keyForChar('+'), plus);
    EXPECT_EQ(keyForChar('-'), minus);
    // The low byte is the character and the high byte the key's scan code: 0x1E61 is 0x61, 'a', on
    // key 0x1E.
    EXPECT_EQ(keyForChar('a'), 0x1E61);
    EXPECT_EQ(keyForChar('Z'), 0x2C5A);
    EXPECT_EQ(keyForChar('1'), 0x0231);
    EXPECT_EQ(keyForChar('\r'), enter);
}

TEST(ScriptedTerminal, RunningOutOfKeysShowsTheScreen) {
    ScriptedTerminal terminal;
    Console console(terminal);
    console.screen().writeText(3, 5, "HELLO THERE", 0x07);
    try {
        console.readKey();
        FAIL() << "expected ScriptExhausted";
    } catch (const ScriptExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("HELLO THERE"), std::string::npos);
    }
    // The read that found no keys had drawn the screen once before it threw.
    EXPECT_EQ(terminal.frames().size(), 1u);
}

// Once lost, the link stays lost: each layer on the way out reads it, and a
// loop that never ends on it fails instead of hanging.
TEST(ScriptedTerminal, ALostLinkIsReadForEverThenFailsLoudly) {
    ScriptedTerminal terminal;
    Console console(terminal);
    // The b queued behind the loss is never delivered; all ten reads below give linkLost instead.
    terminal.type("a").loseLink().type("b");
    EXPECT_EQ(console.readKey().key, keyForChar('a'));
    // Queuing the loss is not enough: linkLost() turns true only once a read has reached it.
    EXPECT_FALSE(terminal.linkLost());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(console.readKey().key, linkLost);
    EXPECT_TRUE(terminal.linkLost());
    // Nothing in this loop ends it, so the test finishes only because the terminal throws after
    // enough reads of the lost link.
    auto readOnAndOn = [&] {
        for (;;) console.readKey();
    };
    EXPECT_THROW(readOnAndOn(), ScriptExhausted);
}

}  // namespace
