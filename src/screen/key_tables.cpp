// The three key tables of the program and the dispatchers loaded with them.

#include "screen/key_dispatcher.h"

namespace {

using namespace keys;

KeyBinding one(Command command, Key key) {
    return {command, oneKey, key, noSecondKey};
}
// In the tables below the first key is always Ctrl-K or Ctrl-Q, and no table binds either of those
// alone, so a prefix never competes with a one-key command.
KeyBinding two(Command command, Key first, Key second) {
    return {command, twoKeys, first, second};
}

}  // namespace

// One line per command, its keys in the order a reader of the tables expects.
// clang-format off
const std::vector<KeyBinding>& menuKeyTable() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. The mouse entries have no effect until the dispatcher gets coMouse, since its options
    // start at 0.
    static const std::vector<KeyBinding> table = {
        one(cmdUp, up), one(cmdUp, ctrl('E')), one(cmdUp, ctrl('W')),
        one(cmdDown, down), one(cmdDown, ctrl('X')), one(cmdDown, ctrl('Z')),
        one(cmdLeft, left), one(cmdLeft, ctrl('S')),
        one(cmdRight, right), one(cmdRight, ctrl('D')),
        one(cmdHome, home), two(cmdHome, ctrl('Q'), ctrl('R')),
        one(cmdEnd, end), two(cmdEnd, ctrl('Q'), ctrl('C')),
        one(cmdSelect, enter),
        one(cmdQuit, esc),
        one(cmdHelp, f1),
        one(cmdMouseClick, mouseLeft),
        one(cmdQuit, mouseRight),
        one(cmdHelp, mouseBoth),
    };
    return table;
}

const std::vector<KeyBinding>& listKeyTable() {
    // Ctrl-R and Ctrl-C page here, while the menu table leaves them unbound; after Ctrl-Q they
    // mean first and last item in both. Ctrl-K needs its own entries because a prefix is bound
    // only through whole sequences.
    static const std::vector<KeyBinding> table = {
        one(cmdUp, up), one(cmdUp, ctrl('E')), one(cmdUp, ctrl('W')),
        one(cmdDown, down), one(cmdDown, ctrl('X')), one(cmdDown, ctrl('Z')),
        one(cmdLeft, left), one(cmdLeft, ctrl('S')),
        one(cmdRight, right), one(cmdRight, ctrl('D')),
        one(cmdPageUp, pgUp), one(cmdPageUp, ctrl('R')),
        one(cmdPageDown, pgDn), one(cmdPageDown, ctrl('C')),
        one(cmdHome, home), two(cmdHome, ctrl('Q'), ctrl('R')),
        one(cmdEnd, end), two(cmdEnd, ctrl('Q'), ctrl('C')),
        one(cmdSelect, enter),
        one(cmdQuit, esc),
        one(cmdHelp, f1),
        one(cmdMouseClick, mouseLeft),
        one(cmdQuit, mouseRight),
        one(cmdHelp, mouseBoth),
        // Keys that mean something in a form but nothing in a list; bound so that
        // they never reach the first-letter search.
        one(cmdListNothing, ins), one(cmdListNothing, del),
        one(cmdListNothing, plus), one(cmdListNothing, minus), one(cmdListNothing, space),
        one(cmdListNothing, ctrlEnter), one(cmdListNothing, ctrlPgUp), one(cmdListNothing, ctrlPgDn),
        one(cmdListNothing, f7), one(cmdListNothing, f8),
        two(cmdListNothing, ctrl('K'), ctrl('B')),
        two(cmdListNothing, ctrl('K'), ctrl('K')),
        two(cmdListNothing, ctrl('K'), ctrl('H')),
    };
    return table;
}

const std::vector<KeyBinding>& entryKeyTable() {
    // This is the fullest table: 44 one-key bindings at 4 bytes and 9 two-key bindings at 6 bytes
    // make 230 of the 250 in capacityBytes. That leaves 20 bytes, five more single keys or three
    // more sequences, for everything bound later, so count again before adding a line. Ctrl-Q R
    // and Ctrl-Q C go to the first and last field here, which is why the start and end of the line
    // use Ctrl-Q S and Ctrl-Q D. Space gives cmdPlus like the plus key, so only KeyCommand::key
    // tells the two apart.
    static const std::vector<KeyBinding> table = {
        one(cmdCtrlChar, ctrl('P')),
        one(cmdSelect, enter), one(cmdSelect, mouseMiddle),
        one(cmdQuit, esc), one(cmdQuit, ctrlBreak), one(cmdQuit, mouseRight),
        one(cmdMouseClick, mouseLeft),
        one(cmdRestore, ctrl('R')), two(cmdRestore, ctrl('Q'), ctrl('L')),
        one(cmdHome, home), two(cmdHome, ctrl('Q'), ctrl('S')),
        one(cmdEnd, end), two(cmdEnd, ctrl('Q'), ctrl('D')),
        one(cmdLeft, left), one(cmdLeft, ctrl('S')),
        one(cmdRight, right), one(cmdRight, ctrl('D')),
        one(cmdUp, up), one(cmdUp, ctrl('E')),
        one(cmdDown, down), one(cmdDown, ctrl('X')),
        one(cmdWordLeft, ctrlLeft), one(cmdWordLeft, ctrl('A')),
        one(cmdWordRight, ctrlRight), one(cmdWordRight, ctrl('F')),
        one(cmdPageUp, pgUp),
        one(cmdPageDown, pgDn),
        one(cmdBackspace, backspace), one(cmdBackspace, ctrlBackspace),
        one(cmdDeleteChar, del), one(cmdDeleteChar, ctrl('G')),
        one(cmdDeleteToEnd, ctrlEnd), two(cmdDeleteToEnd, ctrl('Q'), ctrl('Y')),
        one(cmdDeleteToStart, ctrlHome),
        one(cmdDeleteLine, ctrl('Y')),
        one(cmdDeleteWord, ctrl('T')),
        one(cmdInsertToggle, ins), one(cmdInsertToggle, ctrl('V')),
        one(cmdHelp, f1), one(cmdHelp, mouseBoth),
        one(cmdTab, tab),
        one(cmdBackTab, shiftTab),
        one(cmdPlus, plus), one(cmdPlus, space),
        one(cmdMinus, minus),
        one(cmdFirstField, ctrlPgUp), two(cmdFirstField, ctrl('Q'), ctrl('R')),
        one(cmdLastField, ctrlPgDn), two(cmdLastField, ctrl('Q'), ctrl('C')),
        one(cmdDone, ctrlEnter), two(cmdDone, ctrl('K'), ctrl('D')), two(cmdDone, ctrl('K'), ctrl('Q')),
        // Save and exit, as in WordStar: the save key no terminal takes for its own
        // menu, as some take F10 (which the forms bind as well).
        two(cmdSave, ctrl('K'), ctrl('X')),
    };
    return table;
}
// clang-format on

KeyDispatchers::KeyDispatchers(Console& console) : menu(console), list(console), form(console) {
    // The dispatchers share the console but nothing else: bindings, click strips, options and help
    // handler belong to each one, so turning mouse input on or binding a key in one leaves the
    // other two as they were.
    menu.loadTable(menuKeyTable());
    list.loadTable(listKeyTable());
    form.loadTable(entryKeyTable());
}
