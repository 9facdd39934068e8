#pragma once
// Key dispatchers: turn keys, two-key sequences (Ctrl-K or Ctrl-Q first) and
// mouse pseudo keys into commands by a key table.

#include <cstdint>
#include <functional>
#include <vector>

#include "screen/commands.h"
#include "screen/keys.h"

class Console;

struct KeyBinding {
    Command command;
    std::uint8_t keyCount;  // oneKey or twoKeys
    Key key1;
    Key key2;  // noSecondKey for one key
};

// A strip of one screen row where a left click reads as a key, as if typed
// (the status line's "F10-SAVE" as F10). Columns from 1, both ends included.
struct ClickKey {
    int row;
    int firstCol, lastCol;
    Key key;
};

// Key counts of a binding, and the second key of a binding of one.
constexpr std::uint8_t oneKey = 1, twoKeys = 2;
constexpr Key noSecondKey = 0;

// A command with the key that produced it.
struct KeyCommand {
    Command command = cmdNone;
    Key key = 0;
    Key metaAlt = 0;  // the key's KeyEvent::metaAlt, when the command came from that key alone
};

// Help procedure: origin code, item, help index.
using HelpHandler =
    std::function<void(std::uint8_t origin, std::int32_t item, std::uint16_t helpIndex)>;

// Option bit of commandOptionsOn: mouse buttons produce commands.
constexpr std::uint16_t coMouse = 0x0002;

class KeyDispatcher {
  public:
    // Room for the table's bindings: each takes its key bytes plus two.
    static constexpr int capacityBytes = 250;

    explicit KeyDispatcher(Console& console) : console_(console) {}

    void loadTable(const std::vector<KeyBinding>& table);
    // Binds a key or a two-key sequence. An existing binding of the same
    // sequence has its command rewritten in place; otherwise the binding is
    // appended. False when the table has no room left.
    bool bindKeys(Command command, std::uint8_t keyCount, Key key1, Key key2);
    const std::vector<KeyBinding>& bindings() const { return table_; }
    // A left click on the strip reads as its key, while mouse input is on.
    // A strip already bound on the same cells has its key rewritten.
    void bindClick(const ClickKey& strip);
    const std::vector<ClickKey>& clickKeys() const { return clickKeys_; }
    // The next key read takes no click as a strip's key: the strips' row
    // shows something else until then (a message that any key clears).
    void skipClickKeysOnce() { skipClickKeys_ = true; }

    void commandOptionsOn(std::uint16_t bits) { options_ |= bits; }
    void commandOptionsOff(std::uint16_t bits) { options_ &= ~bits; }
    bool mouseOn() const { return (options_ & coMouse) != 0; }

    // Waits for a key (or, with mouse input on, a mouse button) and
    // translates it. Mouse buttons are ignored while mouse input is off.
    // A lost link gives cmdLinkLost, whatever the table.
    KeyCommand readCommand();
    // The translation alone, for a key already read; `second` is asked for
    // the second key of a two-key sequence.
    KeyCommand translate(Key key, const std::function<Key()>& second) const;
    // Waits for one key and returns it untranslated.
    Key readRawKey();

    void setHelpHandler(HelpHandler handler) { help_ = std::move(handler); }
    void requestHelp(std::uint8_t origin, std::int32_t item, std::uint16_t helpIndex) {
        if (help_) help_(origin, item, helpIndex);
    }

    Console& console() { return console_; }

  private:
    Console& console_;
    std::vector<KeyBinding> table_;
    std::vector<ClickKey> clickKeys_;
    bool skipClickKeys_ = false;
    std::uint16_t options_ = 0;
    HelpHandler help_;
};

// The three dispatchers of the program, loaded with their tables at start-up.
struct KeyDispatchers {
    explicit KeyDispatchers(Console& console);
    KeyDispatcher menu;  // MenuKeyDispatcher
    KeyDispatcher list;  // ListKeyDispatcher
    KeyDispatcher form;  // FormKeyDispatcher
};

// The tables as loaded.
const std::vector<KeyBinding>& menuKeyTable();
const std::vector<KeyBinding>& listKeyTable();
const std::vector<KeyBinding>& entryKeyTable();
