/*
 * Paints the screen from the back forward: fill, box, program name over the box, then a blank key
 * line with its entries on it. Later writes cover cells of earlier ones, so the order matters.
 */
#include "app/screen_header.h"

#include "screen/text_screen.h"
#include "text/strings.h"

const std::string noticeLine = "  Sysop's network application  " + std::string(11, ' ') +
                               "   Fill in the form; F10 writes it  ";

void drawScreenHeader(TextScreen& screen) {
    const AttrPair box{0x31, 0x70};
    screen.setFillChar(0xB0);
    screen.setTextAttr(0x07);
    screen.clear();

    const std::string bar = charString(static_cast<char>(0xC4), 78);
    screen.writeText(1, 1, "\xDA" + bar + "\xBF", screen.choose(box));
    screen.writeText(2, 1, "\xB3" + centre(noticeLine, 78) + "\xB3", screen.choose(box));
    // The box's left border takes column 1, so position 32 of noticeLine is column 33, and the 11
    // characters here end at column 43.
    screen.writeText(2, 33, "BRELTA v1.2", screen.choose({0x3F, 0x70}));
    screen.writeText(3, 1, "\xC0" + bar + "\xD9", screen.choose(box));

    const std::uint8_t key = screen.choose({0x74, 0x70});
    const std::uint8_t word = screen.choose({0x70, 0x70});
    screen.writeText(keyLineRow, 1, charString(' ', 80), word);
    for (const KeyLineEntry& entry : keyLine) {
        const std::string name = entry.name;
        screen.writeText(keyLineRow, entry.col, name, key);
        screen.writeText(keyLineRow, entry.col + static_cast<int>(name.size()), entry.word, word);
    }
}
