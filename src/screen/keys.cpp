/*
 * Maps Alt key codes back to characters and characters to scan codes, both through letterScanCode
 * so that the two directions agree on the letters.
 */
#include "screen/keys.h"

namespace keys {

char altKeyChar(Key key) {
    if (charOf(key) != 0) return 0;
    const std::uint8_t scan = scanOf(key);
    for (char c = 'A'; c <= 'Z'; ++c)
        if (letterScanCode(c) == scan) return c;
    // Scan code 0x7A gives '1' + 2, which is '3'. The digit 0 comes after 9 in this run, so 0x81
    // needs its own test.
    if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
    if (scan == 0x81) return '0';
    return 0;
}

std::uint8_t usScanCode(std::uint8_t c) {
    if (c >= 'A' && c <= 'Z') return letterScanCode(static_cast<char>(c));
    if (c >= 'a' && c <= 'z') return letterScanCode(static_cast<char>(c - 'a' + 'A'));
    // ' ' to '@', '[' to '`', '{' to '~'.
    static constexpr std::uint8_t punctuation[] = {
        0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D,  //  !"#$%&'()*+
        0x33, 0x0C, 0x34, 0x35, 0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // ,-./01234567
        0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                    // 89:;<=>?@
    };
    static constexpr std::uint8_t brackets[] = {0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29};  // [\]^_`
    static constexpr std::uint8_t braces[] = {0x1A, 0x2B, 0x1B, 0x29};                // {|}~
    // Together with the letters these ranges cover codes 32 to 126 without a gap, so the tables
    // need exactly 33, 6 and 4 entries.
    if (c >= ' ' && c <= '@') return punctuation[c - ' '];
    if (c >= '[' && c <= '`') return brackets[c - '['];
    if (c >= '{' && c <= '~') return braces[c - '{'];
    return 0;
}

}  // namespace keys
