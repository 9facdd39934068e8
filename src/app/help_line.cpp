#include "app/help_line.h"

#include <new>

#include "app/colours.h"
#include "screen/text_screen.h"
#include "screen/window.h"

std::uint16_t initHelpLine(std::optional<Window>& helpLine, TextScreen& screen) {
    try {
        helpLine.emplace(screen, Rect{1, 25, TextScreen::cols, 25}, MenuColours,
                         woClear | woSaveUnder);
    } catch (const std::bad_alloc&) {
        return statusNoMemory;
    }
    // Black on light grey on both kinds of display, like the key line beneath.
    helpLine->setTextPair({0x70, 0x70});
    return 0;
}
