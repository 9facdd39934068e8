#include "app/choice_lists.h"

#include <array>
#include <span>

#include "app/colours.h"
#include "screen/console.h"
#include "screen/pick_list.h"
#include "screen/window.h"

namespace {

constexpr std::array<const char*, 52> stateItems = {
    "XX Outside USA",  "AK Alaska",         "AL Alabama",
    "AR Arkansa",      "AZ Arizona",        "CA California",
    "CO Colorado",     "CT Connecticut",    "DC Dist of Columbia",
    "DE Delaware",     "FL Florida",        "GA Georgia",
    "HI Hawaii",       "IA Iowa",           "ID Idaho",
    "IL Illinois",     "IN Indiana",        "KS Kansas",
    "KY Kentucky",     "LA Louisana",       "MA Massachusetts",
    "MD Maryland",     "ME Maine",          "MI Michigan",
    "MN Minnesota",    "MO Missouri",       "MS Mississippi",
    "MT Montana",      "NC North Carolina", "ND North Dakota",
    "NE Nebraska",     "NH New Hampshire",  "NJ New Jersey",
    "NM New Mexico",   "NV Nevada",         "NY New York",
    "OH Ohio",         "OK Oklahoma",       "OR Oregon",
    "PA Pennsylvania", "RI Rhode Island",   "SC South Carolina",
    "SD South Dakota", "TN Tennessee",      "TX Texas",
    "UT Utah",         "VA Virginia",       "VT Vermont",
    "WA Washington",   "WI Wisconsin",      "WV West Virginia",
    "WY Wyoming",
};

constexpr std::array<const char*, 12> baudItems = {
    "2400",   "2400V",  "9600",   "9600V", "9600H",  "14400",
    "14400V", "14400H", "14400D", "16800", "16800H", "16800D",
};

constexpr std::array<const char*, 5> mailerItems = {
    "DBRIDGE", "FRONTDOOR", "BINKLEY", "INTERMAIL", "OTHER",
};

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
    const ColourScheme& colours;
    ItemTextProc itemText;
};

// Frame, save-under, interior cleared when drawn.
constexpr std::uint32_t listWindowOptions = woFramed | woSaveUnder | woClear;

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
        dispatcher.commandOptionsOn(coMouse);
        list.addScrollBars(shape.bottomBar);
    }
    list.listOptionsOn(ploFirstLetter);
    list.addShadow();
    list.setHeader(shape.header);

    list.process();
    list.erase();
    // Esc too stores the highlighted item: the list always makes a choice.
    // Not so when the link is lost: then nobody chose, and the form keeps
    // what it holds.
    if (list.lastCommand() != cmdLinkLost)
        text.assign(list.itemText(list.highlighted()).substr(0, shape.limit));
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

void pickState(AppContext& context, StringSlot text) {
    runChoiceList(context,
                  {" STATES ",
                   {2, 8, 79, 27},
                   19,
                   static_cast<int>(stateItems.size()),
                   25,
                   true,
                   FormColours,
                   stateItemText},
                  text);
}

void pickMaxBaudRate(AppContext& context, StringSlot text) {
    runChoiceList(context,
                  {" MAX BAUD ",
                   {52, 8, 62, 19},
                   11,
                   static_cast<int>(baudItems.size()),
                   6,
                   false,
                   FormColours,
                   baudItemText},
                  text);
}

void pickMailer(AppContext& context, StringSlot text) {
    runChoiceList(context,
                  {" MAILER ",
                   {52, 15, 62, 20},
                   11,
                   static_cast<int>(mailerItems.size()),
                   9,
                   false,
                   MailerColours,
                   mailerItemText},
                  text);
}
