/*
 * Builds the menu that chooses the kind of application, and supplies its help and error
 * procedures. initApplicationMenu sets up the window first, then adds the items from a table, and
 * stops at the first status that is not 0.
 */
#include "app/application_menu.h"

#include "screen/console.h"
#include "screen/menu.h"
#include "screen/window.h"
#include "text/strings.h"

namespace {

struct MenuEntry {
    const char* text;
    int row;
    int selectPos;
    std::int32_t key;
    const char* help;
};

// Item 1's select character is the blank before its text, so the space bar
// chooses it and "N" does not.
constexpr MenuEntry menuItems[] = {
    {"  NEW APPLICATION  ", 2, 1, newApplicationKey, "First Time Application!"},
    {"UPDATED APPLICATION", 4, 1, updateApplicationKey, "Update Application Already in Network"},
    {"REMOVAL APPLICATION", 6, 1, removalApplicationKey, "Remove Yourself From Network"},
};

// 22 columns by 7 rows: the 19-character items stand on rows 2, 4 and 6, with a blank row around
// each.
constexpr Rect menuInterior{31, 11, 52, 17};
constexpr AttrPair menuHeaderPair{0x2F, 0x70};

}  // namespace

std::uint16_t initApplicationMenu(Menu& menu, const ColourScheme& colours) {
    if (const std::uint16_t status =
            menu.init(menuInterior, colours, woFramed | woClear | woSaveUnder))
        return status;
    menu.menuOptionsOn(moSelectChar | moSelectChooses | moAltSelect);

    Window& window = menu.window();
    window.setFrameChars(standardFrame);
    window.addShadow();
    window.setHeader(" APP SELECTION ", menuHeaderPair);

    for (const MenuEntry& item : menuItems) {
        if (const std::uint16_t status =
                menu.addItem(item.text, item.row, item.selectPos, item.key, item.help))
            return status;
    }
    // Comes after the last addItem; the status is read once more so that an error from closing the
    // item list is reported too.
    menu.itemsDone();
    return menu.status();
}

void showItemHelp(Window& helpLine, const MenuItem* item) {
    const std::string text = item ? item->help : std::string();
    // Padding to the full width wipes the previous help: without it, the 23 characters of "First
    // Time Application!" would leave the last 14 of the 37-character update text standing.
    helpLine.writeChars(1, 1, padRight(text, helpLine.interior().width()));
}

void beepOnError(Console& console, std::uint8_t /*origin*/, std::uint16_t& /*code*/,
                 const std::string& /*message*/) {
    console.beep();
}
