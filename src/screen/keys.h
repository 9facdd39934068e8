#pragma once
// PC key codes: scan code x 256 + character code. These are the program's key
// vocabulary; the terminal translates what it reads into them.

#include <cstdint>

using Key = std::uint16_t;

namespace keys {
constexpr Key ctrlBreak = 0x0000;
constexpr Key esc = 0x011B;
constexpr Key enter = 0x1C0D;
constexpr Key ctrlEnter = 0x1C0A;  // Ctrl-J
constexpr Key tab = 0x0F09;
constexpr Key shiftTab = 0x0F00;
constexpr Key backspace = 0x0E08;
constexpr Key ctrlBackspace = 0x0E7F;
constexpr Key space = 0x3920;
constexpr Key plus = 0x0D2B;
constexpr Key minus = 0x0C2D;
constexpr Key ctrlAt = 0x0300;  // Ctrl-@ (Ctrl-Space)
constexpr Key ctrlBackslash = 0x2B1C, ctrlRightBracket = 0x1B1D, ctrlCaret = 0x071E,
              ctrlUnderscore = 0x0C1F;
constexpr Key altEnter = 0x1C00, altBackspace = 0x0E00, altTab = 0xA500, altMinus = 0x8200,
              altEquals = 0x8300;

constexpr Key f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00, f4 = 0x3E00, f5 = 0x3F00, f6 = 0x4000,
              f7 = 0x4100, f8 = 0x4200, f9 = 0x4300, f10 = 0x4400, f11 = 0x8500, f12 = 0x8600;

constexpr Key home = 0x4700, up = 0x4800, pgUp = 0x4900, left = 0x4B00, right = 0x4D00,
              end = 0x4F00, down = 0x5000, pgDn = 0x5100, ins = 0x5200, del = 0x5300;
constexpr Key ctrlLeft = 0x7300, ctrlRight = 0x7400, ctrlEnd = 0x7500, ctrlPgDn = 0x7600,
              ctrlHome = 0x7700, ctrlPgUp = 0x8400;

// Mouse buttons as pseudo keys (only while a dispatcher has mouse input on).
constexpr Key mouseLeft = 0xEF00, mouseRight = 0xEE00, mouseBoth = 0xED00, mouseMiddle = 0xEC00;

// Not a key: the terminal is gone (hung up, read end of file or failed, or the
// program was asked to end by SIGHUP or SIGTERM). Once it has been read, every
// later read returns it again, so each loop that reads keys ends in turn.
constexpr Key linkLost = 0xEB00;

// Scan code of a letter key 'A'..'Z' on the PC keyboard.
constexpr std::uint8_t letterScanCode(char upper) {
    constexpr std::uint8_t codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    return codes[upper - 'A'];
}
// Ctrl plus a letter: the letter's scan code and character 1..26.
constexpr Key ctrl(char upper) {
    return static_cast<Key>(letterScanCode(upper) << 8 | (upper - 'A' + 1));
}
// Alt plus a letter: the letter's scan code and character 0.
constexpr Key alt(char upper) {
    return static_cast<Key>(letterScanCode(upper) << 8);
}
// Alt plus a digit: scan codes 0x78 ('1') to 0x81 ('0').
constexpr Key altDigit(char digit) {
    return static_cast<Key>((digit == '0' ? 0x81 : 0x78 + (digit - '1')) << 8);
}
// The letter or digit of an Alt key, or 0 when the key is not one.
char altKeyChar(Key key);
// Scan code of a printable ASCII character on the US PC keyboard (shifted or
// not), or 0 for any other byte.
std::uint8_t usScanCode(std::uint8_t ch);

constexpr std::uint8_t charOf(Key key) {
    return key & 0xFF;
}
constexpr std::uint8_t scanOf(Key key) {
    return key >> 8;
}
constexpr bool isMouse(Key key) {
    return key >= mouseMiddle && key <= mouseLeft && charOf(key) == 0;
}
}  // namespace keys
