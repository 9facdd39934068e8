#include "app/choice_lists.h"

#include <array>
#include <optional>
#include <span>
#include <string>

#include "app/choice_items.h"
#include "app/colours.h"
#include "screen/console.h"
#include "screen/pick_list.h"
#include "screen/window.h"
#include "text/strings.h"

namespace {

using choiceitems::baudItems;
using choiceitems::mailerItems;
using choiceitems::stateItems;

// Items count from 1, the array from 0: mailer item 2 reads items[1], "FRONTDOOR". Testing for 0
// first keeps item - 1 from running below the array.
void itemFrom(std::span<const char* const> items, std::uint16_t item, std::string& text) {
    if (item >= 1 && item <= items.size()) text = items[item - 1];
}

// What sets one list apart from the others.
struct ListShape {
    const char* header;
    Rect interior;  // as asked; the list raises the bottom to the rows it needs
    int itemWidth;
    int itemCount;
    std::size_t limit;
    bool bottomBar;
    // A reference, so the scheme must outlive the shape; the schemes used here are globals.
    const ColourScheme& colours;
    ItemTextProc itemText;
};

// Frame, save-under, interior cleared when drawn.
constexpr std::uint32_t listWindowOptions = woFramed | woSaveUnder | woClear;

// What closing a list leaves in its field, decided here alone. A choice
// (Enter, or a click on the highlighted item) stores the item. Esc and the
// right button store it only into a field that held nothing: moving through
// a field must never replace what it holds, listed or not. A lost link
// chose nothing.
std::optional<std::string> valueOnClose(Command ending, const std::string& held,
                                        const std::string& highlighted) {
    switch (ending) {
        case cmdSelect:
            return highlighted;
        case cmdQuit:
            // A field of blanks counts as empty. With "BINKLEY" held and "FRONTDOOR" highlighted,
            // Esc keeps "BINKLEY"; with only spaces held, it stores "FRONTDOOR".
            if (trimSpaces(held).empty()) return highlighted;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Runs one list from construction to removal and writes at most one value into the slot. The list
// is destroyed on both ways out, before the throw as well as at the end.
void runChoiceList(AppContext& context, const ListShape& shape, StringSlot text) {
    Console& console = context.console;
    KeyDispatcher& dispatcher = context.dispatchers.list;
    PickList list(console, dispatcher);

    const std::uint16_t status = list.init(shape.interior, shape.colours, listWindowOptions,
                                           shape.itemWidth, shape.itemCount, shape.itemText);
    if (status != 0) {
        list.destroy();
        throw FatalExit{1, "Failed to Init PickList,  Status = " + std::to_string(status)};
    }
    list.window().setFrameChars(standardFrame);
    if (console.mousePresent()) {
        // Set on the lists' own dispatcher; the form's has its mouse option set separately in
        // runForm.
        dispatcher.commandOptionsOn(coMouse);
        list.addScrollBars(shape.bottomBar);
    }
    list.listOptionsOn(ploFirstLetter);
    list.addShadow();
    list.setHeader(shape.header);
    // On the item the field holds, so that the list shows the field's value;
    // item 1 when it holds none of them.
    const std::string held = text.str();
    if (const int item = list.itemMatching(held)) list.setHighlighted(item);

    list.process();
    list.erase();
    // The highlighted item is asked of the list itself, so this has to come before destroy.
    const std::optional<std::string> value =
        valueOnClose(list.lastCommand(), held, list.itemText(list.highlighted()));
    // Without a value the slot is not touched at all; otherwise the text is cut to the field's
    // limit.
    if (value) text.assign(value->substr(0, shape.limit));
    list.destroy();
}

}  // namespace

void stateItemText(std::uint16_t item, std::uint8_t, std::uint8_t&, std::string& text, PickList&) {
    itemFrom(stateItems, item, text);
}

void baudItemText(std::uint16_t item, std::uint8_t, std::uint8_t&, std::string& text, PickList&) {
    itemFrom(baudItems, item, text);
}

void mailerItemText(std::uint16_t item, std::uint8_t, std::uint8_t&, std::string& text, PickList&) {
    itemFrom(mailerItems, item, text);
}

// Four 19-column items fit the 78 columns from 2 to 79, and 19 is exactly the length of the
// longest, "DC Dist of Columbia".
void pickState(AppContext& context, StringSlot text) {
    runChoiceList(context,
                  {.header = " STATES ",
                   .interior = {.left = 2, .top = 8, .right = 79, .bottom = 27},
                   .itemWidth = 19,
                   .itemCount = static_cast<int>(stateItems.size()),
                   .limit = 25,
                   .bottomBar = true,
                   .colours = FormColours,
                   .itemText = stateItemText},
                  text);
}

// Columns 52 to 62 are 11 wide, room for a single column of items; the limit of 6 fits the longest
// rates, such as "14400V".
void pickMaxBaudRate(AppContext& context, StringSlot text) {
    runChoiceList(context,
                  {.header = " MAX BAUD ",
                   .interior = {.left = 52, .top = 8, .right = 62, .bottom = 19},
                   .itemWidth = 11,
                   .itemCount = static_cast<int>(baudItems.size()),
                   .limit = 6,
                   .bottomBar = false,
                   .colours = FormColours,
                   .itemText = baudItemText},
                  text);
}

// The limit of 9 is the length of "FRONTDOOR" and "INTERMAIL", so no mailer name is cut.
void pickMailer(AppContext& context, StringSlot text) {
    runChoiceList(context,
                  {.header = " MAILER ",
                   .interior = {.left = 52, .top = 15, .right = 62, .bottom = 20},
                   .itemWidth = 11,
                   .itemCount = static_cast<int>(mailerItems.size()),
                   .limit = 9,
                   .bottomBar = false,
                   .colours = MailerColours,
                   .itemText = mailerItemText},
                  text);
}
