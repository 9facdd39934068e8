#include "screen/key_dispatcher.h"

#include <numeric>
#include <utility>

#include "screen/console.h"

namespace {

constexpr Key ctrlK = keys::ctrl('K');
constexpr Key ctrlQ = keys::ctrl('Q');

int bytesOf(const KeyBinding& b) {
    return 2 * b.keyCount + 2;
}

// The second key of a pair counts as the same letter whether typed plain, shifted or
// with Ctrl; anything else must match exactly. Letters map to 1..26.
int letterOf(Key key) {
    const std::uint8_t ch = keys::charOf(key);
    if (ch >= 1 && ch <= 26) return ch;
    if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 1;
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 1;
    return 0;
}

bool sameSecondKey(Key bound, Key typed) {
    const int a = letterOf(bound);
    if (a != 0) return a == letterOf(typed);
    return bound == typed;
}

bool printable(Key key) {
    const std::uint8_t ch = keys::charOf(key);
    return (ch >= 32 && ch <= 126) || ch >= 128;
}

// The key of the strip a left click fell on, or the click itself.
Key clickedKey(const std::vector<ClickKey>& strips, const KeyEvent& click) {
    for (const ClickKey& c : strips)
        if (click.row == c.row && click.col >= c.firstCol && click.col <= c.lastCol) return c.key;
    return click.key;
}

}  // namespace

void KeyDispatcher::loadTable(const std::vector<KeyBinding>& table) {
    table_.clear();
    for (const KeyBinding& b : table) bindKeys(b.command, b.keyCount, b.key1, b.key2);
}

bool KeyDispatcher::bindKeys(Command command, std::uint8_t keyCount, Key key1, Key key2) {
    if (keyCount != oneKey && keyCount != twoKeys) return false;
    if (keyCount == oneKey) key2 = noSecondKey;
    for (KeyBinding& b : table_) {
        if (b.keyCount == keyCount && b.key1 == key1 && b.key2 == key2) {
            b.command = command;
            return true;
        }
    }
    const KeyBinding added{command, keyCount, key1, key2};
    const int used = std::accumulate(table_.begin(), table_.end(), 0,
                                     [](int sum, const KeyBinding& b) { return sum + bytesOf(b); });
    if (used + bytesOf(added) > capacityBytes) return false;
    table_.push_back(added);
    return true;
}

void KeyDispatcher::bindClick(const ClickKey& strip) {
    for (ClickKey& c : clickKeys_) {
        if (c.row == strip.row && c.firstCol == strip.firstCol && c.lastCol == strip.lastCol) {
            c.key = strip.key;
            return;
        }
    }
    clickKeys_.push_back(strip);
}

KeyCommand KeyDispatcher::translate(Key key, const std::function<Key()>& second) const {
    // No table binds the lost link: it ends whatever reads, in every dispatcher.
    if (key == keys::linkLost) return {cmdLinkLost, key};
    if (keys::isMouse(key) && !mouseOn()) return {cmdNone, key};

    // Ctrl-K and Ctrl-Q open a pair only where the table holds pairs starting with them.
    if (key == ctrlK || key == ctrlQ) {
        bool opensPair = false;
        for (const KeyBinding& b : table_) opensPair |= b.keyCount == twoKeys && b.key1 == key;
        if (opensPair) {
            const Key next = second();
            if (next == keys::linkLost) return {cmdLinkLost, next};
            for (const KeyBinding& b : table_)
                if (b.keyCount == twoKeys && b.key1 == key && sameSecondKey(b.key2, next))
                    return {b.command, next};
            // Reported with the first key: the second of an unknown pair is
            // spent, and must not act on its own (an Alt letter in a menu).
            return {cmdNone, key};
        }
    }

    for (const KeyBinding& b : table_)
        if (b.keyCount == oneKey && b.key1 == key) return {b.command, key};
    if (printable(key)) return {cmdChar, key};
    return {cmdNone, key};
}

Key KeyDispatcher::readRawKey() {
    for (;;) {
        const Key key = console_.readKey().key;
        if (!keys::isMouse(key) || mouseOn()) return key;
    }
}

KeyCommand KeyDispatcher::readCommand() {
    for (;;) {
        const KeyEvent event = console_.readKey();
        Key key = event.key;
        // Without mouse input a button is not a key at all: wait for the next one.
        if (keys::isMouse(key) && !mouseOn()) continue;
        const bool stripsShown = !std::exchange(skipClickKeys_, false);
        if (key == keys::mouseLeft && stripsShown) key = clickedKey(clickKeys_, event);
        bool paired = false;
        KeyCommand kc = translate(key, [this, &paired] {
            paired = true;
            return readRawKey();
        });
        if (!paired) kc.metaAlt = event.metaAlt;
        return kc;
    }
}
