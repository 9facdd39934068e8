#include "screen/scripted_terminal.h"

namespace {

// Unshifted and shifted characters of the US keyboard rows, with their scan codes.
struct ScanPair {
    char plain, shifted;
    std::uint8_t scan;
};
constexpr ScanPair punctuation[] = {
    {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04},  {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07},  {'7', '&', 0x08}, {'8', '*', 0x09},  {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C},  {'=', '+', 0x0D}, {'[', '{', 0x1A},  {']', '}', 0x1B}, {';', ':', 0x27},
    {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
    {'/', '?', 0x35},
};

Key make(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<Key>(scan << 8 | ch);
}

}  // namespace

Key keyForChar(std::uint8_t ch) {
    if (ch >= 'A' && ch <= 'Z') return make(keys::letterScanCode(static_cast<char>(ch)), ch);
    if (ch >= 'a' && ch <= 'z')
        return make(keys::letterScanCode(static_cast<char>(ch - 'a' + 'A')), ch);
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
    if (ch >= 1 && ch <= 26) return keys::ctrl(static_cast<char>('A' + ch - 1));
    for (const ScanPair& p : punctuation)
        if (p.plain == static_cast<char>(ch) || p.shifted == static_cast<char>(ch))
            return make(p.scan, ch);
    return make(0, ch);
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

const TextScreen& ScriptedTerminal::lastFrame() const {
    if (frames_.empty()) throw std::logic_error("no screen was presented");
    return frames_.back();
}

void ScriptedTerminal::present(const TextScreen& screen) {
    frames_.push_back(screen);
}

KeyEvent ScriptedTerminal::waitKey() {
    if (queue_.empty()) {
        std::string message = "the test's keys ran out; the screen was:\n";
        message += frames_.empty() ? std::string("(nothing presented)\n") : frames_.back().dump();
        throw ScriptExhausted(message);
    }
    KeyEvent e = queue_.front();
    queue_.pop_front();
    return e;
}
