#include "screen/keys.h"

namespace keys {

char altKeyChar(Key key) {
    if (charOf(key) != 0) return 0;
    const std::uint8_t scan = scanOf(key);
    for (char c = 'A'; c <= 'Z'; ++c)
        if (letterScanCode(c) == scan) return c;
    if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
    if (scan == 0x81) return '0';
    return 0;
}

}  // namespace keys
