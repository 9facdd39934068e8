/*
 * Turns test input into a queue of key events and hands them out one per wait, while recording the
 * presented screens. Typed text, single keys, clicks and decoded bytes all join the same queue, so
 * they come out in the order the test called for them. Once a lost link has been taken from the
 * queue, waiting no longer looks at the queue at all.
 */
#include "screen/scripted_terminal.h"

#include "screen/key_decoder.h"

namespace {

// Scan code in the high byte, character in the low one: 0x39 and 0x20 give 0x3920.
Key make(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<Key>(scan << 8 | ch);
}

}  // namespace

Key keyForChar(std::uint8_t ch) {
    switch (ch) {
        case ' ':
            return keys::space;
        case '\r':
        case '\n':
            return keys::enter;
        case '\t':
            return keys::tab;
        case '\b':
            return keys::backspace;
        case 27:
            return keys::esc;
        case 127:
            return keys::ctrlBackspace;
        default:
            break;
    }
    // Byte 3 becomes Ctrl-C; 8, 9, 10 and 13 never get here, since the switch has taken them.
    if (ch >= 1 && ch <= 26) return keys::ctrl(static_cast<char>('A' + ch - 1));
    return make(keys::usScanCode(ch), ch);
}

ScriptedTerminal& ScriptedTerminal::key(Key k) {
    queue_.push_back(KeyEvent{k, 0, 0});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::keys(std::initializer_list<Key> ks) {
    for (Key k : ks) key(k);
    return *this;
}

ScriptedTerminal& ScriptedTerminal::type(std::string_view text) {
    for (char c : text) key(keyForChar(static_cast<std::uint8_t>(c)));
    return *this;
}

ScriptedTerminal& ScriptedTerminal::click(int row, int col, Key button) {
    queue_.push_back(KeyEvent{button, row, col});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::event(const KeyEvent& e) {
    queue_.push_back(e);
    return *this;
}

// The decoder lives for one call, so an escape sequence split over two calls is not joined.
ScriptedTerminal& ScriptedTerminal::bytes(std::string_view sent, bool utf8) {
    KeyDecoder decoder(utf8);
    for (const KeyEvent& e : decoder.feed(sent)) event(e);
    for (const KeyEvent& e : decoder.timeout()) event(e);
    return *this;
}

// The reference points into frames_, so a later present() may invalidate it.
const TextScreen& ScriptedTerminal::lastFrame() const {
    if (frames_.empty()) throw std::logic_error("no screen was presented");
    return frames_.back();
}

void ScriptedTerminal::present(const TextScreen& screen) {
    frames_.push_back(screen);
}

ScriptedTerminal& ScriptedTerminal::loseLink() {
    return key(keys::linkLost);
}

KeyEvent ScriptedTerminal::waitKey() {
    if (lost_) {
        // Each layer reads the loss once or twice on its way out; a hundred
        // reads mean a loop that never ends on it.
        if (++waitsSinceLost_ > 100)
            throw ScriptExhausted("the program kept waiting for keys after the link was lost");
        return KeyEvent{keys::linkLost, 0, 0};
    }
    if (queue_.empty()) {
        std::string message = "the test's keys ran out; the screen was:\n";
        message += frames_.empty() ? std::string("(nothing presented)\n") : frames_.back().dump();
        throw ScriptExhausted(message);
    }
    KeyEvent e = queue_.front();
    queue_.pop_front();
    lost_ = e.key == keys::linkLost;
    return e;
}
