#include "app/choice_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/pick_list.h"
#include "screen/scripted_terminal.h"
#include "text/clock.h"
#include "text/cp437.h"

namespace {

using namespace keys;

struct ListRun {
    explicit ListRun(bool mouse = false)
        : terminal(mouse), console(terminal), dispatchers(console) {}

    ScriptedTerminal terminal;
    Console console;
    KeyDispatchers dispatchers;
    FixedClock clock{{1993, 12, 21}};
    AppContext context{console, dispatchers, clock};
};

using Pick = void (*)(AppContext&, StringSlot);

// Runs a list into a member holding `held` (empty by default), with the keys.
std::string pickWith(Pick pick, const std::vector<Key>& input, ListRun& run,
                     const std::string& held = "") {
    FixedString<25> text;
    text = held;
    for (Key k : input) run.terminal.key(k);
    pick(run.context, text);
    EXPECT_EQ(run.terminal.pending(), 0u) << "the list ended early";
    return text.str();
}

std::string pickWith(Pick pick, const std::vector<Key>& input, const std::string& held = "") {
    ListRun run;
    return pickWith(pick, input, run, held);
}

// The first cell in which two screens differ, cursor included; empty when none does.
std::string firstDifference(const TextScreen& a, const TextScreen& b) {
    for (int row = 1; row <= TextScreen::rows; ++row)
        for (int col = 1; col <= TextScreen::cols; ++col)
            if (!(a.cell(row, col) == b.cell(row, col)))
                return "row " + std::to_string(row) + ", column " + std::to_string(col);
    if (a.cursorRow() != b.cursorRow() || a.cursorCol() != b.cursorCol()) return "the cursor";
    return "";
}

std::string utf8Row(const TextScreen& s, int row, int from, int to) {
    return cp437ToUtf8(s.rowText(row).substr(from - 1, to - from + 1));
}

// Into an empty field every ending stores the highlighted item.
TEST(ChoiceLists, EveryEndingStoresTheHighlightedItemIntoAnEmptyField) {
    const Key t = keyForChar('t'), o = keyForChar('o');
    struct Case {
        const char* name;
        Pick pick;
        std::vector<Key> input;
        const char* stored;
    } cases[] = {
        {"Esc at once", pickState, {esc}, "XX Outside USA"},
        {"Down at the bottom of column 1", pickState, {pgDn, down, enter}, "IA Iowa"},
        {"Up from the first item", pickState, {up, enter}, "WY Wyoming"},
        {"t", pickState, {t, esc}, "TN Tennessee"},
        {"t t", pickState, {t, t, esc}, "TX Texas"},
        {"t t t", pickState, {t, t, keyForChar('T'), esc}, "TN Tennessee"},
        {"Right from OR Oregon to the last item", pickState, {o, o, o, right, enter}, "WY Wyoming"},
        {"the whole of a cut item",
         pickState,
         {right, left, pgDn, up, up, up, up, enter},
         "DC Dist of Columbia"},
        {"misspelt as listed", pickState, {keyForChar('l'), keyForChar('l'), esc}, "LA Louisana"},
        {"baud 1", pickMaxBaudRate, {keyForChar('1'), enter}, "14400"},
        {"baud 9 wraps from 16800D", pickMaxBaudRate, {end, keyForChar('9'), enter}, "9600"},
        {"baud Left wraps in one column", pickMaxBaudRate, {left, esc}, "16800D"},
        {"mailer x finds nothing", pickMailer, {keyForChar('x'), esc}, "DBRIDGE"},
        {"mailer all nine", pickMailer, {keyForChar('f'), enter}, "FRONTDOOR"},
        {"mailer Right wraps", pickMailer, {end, right, esc}, "DBRIDGE"},
    };
    for (const Case& c : cases) EXPECT_EQ(pickWith(c.pick, c.input), c.stored) << c.name;
}

// An empty field, or one holding no item, opens on item 1; one holding an
// item opens there, whatever its case and blanks, and every key works from it.
TEST(ChoiceLists, EachOpeningStartsOnTheItemTheFieldHolds) {
    const Key t = keyForChar('t');
    struct Case {
        const char* held;
        Pick pick;
        std::vector<Key> input;
        const char* stored;
    } cases[] = {
        {"", pickState, {down, enter}, "AK Alaska"},
        {"    ", pickState, {enter}, "XX Outside USA"},
        {"ILLINOIS", pickState, {enter}, "XX Outside USA"},
        {"IL Illinois", pickState, {enter}, "IL Illinois"},
        {" IL ILLINOIS             ", pickState, {enter}, "IL Illinois"},
        {"il illinois", pickState, {down, enter}, "IN Indiana"},
        {"IL Illinois", pickState, {left, enter}, "AL Alabama"},
        {"IL Illinois", pickState, {pgUp, enter}, "IA Iowa"},
        {"IL Illinois", pickState, {home, enter}, "XX Outside USA"},
        {"TX Texas", pickState, {t, enter}, "TN Tennessee"},
        {"WY Wyoming", pickState, {down, enter}, "XX Outside USA"},
        {" 14400    ", pickMaxBaudRate, {down, enter}, "14400V"},
        {"16800D", pickMaxBaudRate, {keyForChar('9'), enter}, "9600"},
        {"2400 BPS", pickMaxBaudRate, {enter}, "2400"},
        {" binkley   ", pickMailer, {up, enter}, "FRONTDOOR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickWith(c.pick, c.input, c.held), c.stored) << "'" << c.held << "'";
}

// Esc and the right button keep whatever a field held, byte for byte; only
// an empty field takes the highlighted item. Enter, and a click on the
// highlighted item, store it; a lost link stores nothing.
TEST(ChoiceLists, EscAndTheRightButtonNeverReplaceAValue) {
    constexpr Key rightButton = 0xFFFF;  // no key: a right click, in this table
    struct Case {
        const char* held;
        Pick pick;
        std::vector<Key> input;
        const char* stored;
    } cases[] = {
        {"", pickState, {down, esc}, "AK Alaska"},
        {"  ", pickState, {esc}, "XX Outside USA"},
        {"", pickState, {down, rightButton}, "AK Alaska"},
        {"IL Illinois", pickState, {esc}, "IL Illinois"},
        {" IL ILLINOIS             ", pickState, {esc}, " IL ILLINOIS             "},
        {"ILLINOIS", pickState, {down, down, esc}, "ILLINOIS"},
        {"ILLINOIS", pickState, {down, rightButton}, "ILLINOIS"},
        {"IL Illinois", pickState, {end, rightButton}, "IL Illinois"},
        {"2400 BPS", pickMaxBaudRate, {esc}, "2400 BPS"},
        {" 14400    ", pickMaxBaudRate, {up, esc}, " 14400    "},
        {"OTHER", pickMailer, {home, esc}, "OTHER"},
        {"ILLINOIS", pickState, {down, enter}, "AK Alaska"},
        {"2400 BPS", pickMaxBaudRate, {end, enter}, "16800D"},
    };
    for (const Case& c : cases) {
        ListRun run(true);
        for (Key k : c.input) {
            if (k == rightButton)
                run.terminal.click(12, 30, mouseRight);
            else
                run.terminal.key(k);
        }
        EXPECT_EQ(pickWith(c.pick, {}, run, c.held), c.stored) << "'" << c.held << "'";
    }

    // A click on the item the list opened on chooses it (the field's own text
    // becomes the item's); on another item, then on it again, that item.
    ListRun mouse(true);
    mouse.terminal.click(10, 25);
    EXPECT_EQ(pickWith(pickState, {}, mouse, "il illinois"), "IL Illinois");
    mouse.terminal.click(8, 25).click(8, 25);
    EXPECT_EQ(pickWith(pickState, {}, mouse, "IL Illinois"), "IA Iowa");

    for (const char* held : {"IL Illinois", ""}) {
        ListRun lost;
        lost.terminal.key(down).loseLink();
        FixedString<25> text;
        text = held;
        pickState(lost.context, text);
        EXPECT_EQ(text.str(), held);
    }
}

// Opened on a held item, a list looks exactly as when the keys took the
// highlight there: the bar, the cursor for screen readers, both scroll bars.
TEST(ChoiceLists, OpeningOnTheHeldItemShowsItAsMovingThereWould) {
    struct Case {
        Pick pick;
        const char* held;
        int downs;
    } cases[] = {
        {pickState, "IL Illinois", 15},
        {pickState, "wy wyoming", 51},
        {pickMaxBaudRate, "14400D", 8},
        {pickMailer, "OTHER", 4},
    };
    for (const Case& c : cases) {
        ListRun opened(true), moved(true);
        pickWith(c.pick, {esc}, opened, c.held);
        std::vector<Key> downs(c.downs, down);
        downs.push_back(esc);
        pickWith(c.pick, downs, moved);
        EXPECT_EQ(firstDifference(opened.terminal.frames().at(0), moved.terminal.frames().back()),
                  "")
            << c.held;
    }
    // The bar itself: IL Illinois, row 3 of column 2.
    ListRun run;
    pickWith(pickState, {esc}, run, "IL Illinois");
    const TextScreen& s = run.terminal.frames().at(0);
    EXPECT_EQ(s.cell(10, 21).attr, 0x2F);
    EXPECT_EQ(s.cell(10, 39).attr, 0x2F);
    EXPECT_EQ(s.cell(8, 2).attr, 0x1F);
}

TEST(ChoiceLists, ItemTextLeavesUnknownItemsAlone) {
    ListRun run;
    PickList list(run.console, run.dispatchers.list);
    std::uint8_t type = 7;
    std::string text = "kept";
    stateItemText(53, 0, type, text, list);
    mailerItemText(0, 0, type, text, list);
    baudItemText(13, 0, type, text, list);
    EXPECT_EQ(text, "kept");
    stateItemText(4, 1, type, text, list);
    EXPECT_EQ(text, "AR Arkansa");
    baudItemText(12, 0, type, text, list);
    EXPECT_EQ(text, "16800D");
    mailerItemText(5, 0, type, text, list);
    EXPECT_EQ(text, "OTHER");
    EXPECT_EQ(type, 7);
}

TEST(ChoiceLists, StateListScreen) {
    ListRun run;
    pickWith(pickState, {esc}, run);
    const TextScreen& s = run.terminal.frames().at(0);
    // Frame columns 1 to 80, rows 7 to 21, header centred on the top border.
    EXPECT_EQ(s.rowText(7).substr(36, 8), " STATES ");
    EXPECT_EQ(utf8Row(s, 7, 1, 80),
              "╒═══════════════════════════════════ STATES ═══════════════════════════════════╕");
    const char* rows[] = {
        "│ XX Outside USA     IA Iowa            MS Mississippi     PA Pennsylvania     │",
        "│ AK Alaska          ID Idaho           MT Montana         RI Rhode Island     │",
        "│ AL Alabama         IL Illinois        NC North Carolina  SC South Carolina   │",
        "│ AR Arkansa         IN Indiana         ND North Dakota    SD South Dakota     │",
        "│ AZ Arizona         KS Kansas          NE Nebraska        TN Tennessee        │",
        "│ CA California      KY Kentucky        NH New Hampshire   TX Texas            │",
        "│ CO Colorado        LA Louisana        NJ New Jersey      UT Utah             │",
        "│ CT Connecticut     MA Massachusetts   NM New Mexico      VA Virginia         │",
        "│ DC Dist of Columbi MD Maryland        NV Nevada          VT Vermont          │",
        "│ DE Delaware        ME Maine           NY New York        WA Washington       │",
        "│ FL Florida         MI Michigan        OH Ohio            WI Wisconsin        │",
        "│ GA Georgia         MN Minnesota       OK Oklahoma        WV West Virginia    │",
        "│ HI Hawaii          MO Missouri        OR Oregon          WY Wyoming          │",
    };
    for (int i = 0; i < 13; ++i) EXPECT_EQ(utf8Row(s, 8 + i, 1, 80), rows[i]) << "row " << 8 + i;
    EXPECT_EQ(utf8Row(s, 21, 1, 80),
              "╘══════════════════════════════════════════════════════════════════════════════╛");
    // Item 1 highlighted, the rest in the interior colour; frame and header colours.
    EXPECT_EQ(s.cell(8, 2).attr, 0x2F);
    EXPECT_EQ(s.cell(8, 20).attr, 0x2F);
    EXPECT_EQ(s.cell(8, 21).attr, 0x1F);
    EXPECT_EQ(s.cell(20, 79).attr, 0x1F);
    EXPECT_EQ(s.cell(7, 1).attr, 0x1A);
    EXPECT_EQ(s.cell(7, 37).attr, 0x70);
    EXPECT_EQ(s.cell(7, 44).attr, 0x70);
    // The shadow below the frame, from column 3; nothing beyond the screen's edge.
    EXPECT_EQ(s.cell(22, 2).attr, 0x07);
    EXPECT_EQ(s.cell(22, 3).attr, 0x08);
    // Erased afterwards: what was beneath comes back.
    EXPECT_EQ(run.console.screen().cell(8, 2).ch, ' ');
}

TEST(ChoiceLists, SmallListsAndScrollBarsOnlyWithAMouse) {
    ListRun plain;
    pickWith(pickMaxBaudRate, {esc}, plain);
    const TextScreen& baud = plain.terminal.frames().at(0);
    EXPECT_EQ(utf8Row(baud, 7, 51, 63), "╒ MAX BAUD ═╕");
    EXPECT_EQ(utf8Row(baud, 8, 51, 63), "│ 2400      │");
    EXPECT_EQ(utf8Row(baud, 19, 51, 63), "│ 16800D    │");
    EXPECT_EQ(utf8Row(baud, 20, 51, 63), "╘═══════════╛");
    // One item fills the row: the highlight runs from frame to frame.
    for (int col = 52; col <= 62; ++col)
        EXPECT_EQ(baud.cell(8, col).attr, 0x2F) << "baud, column " << col;
    EXPECT_EQ(baud.cell(9, 62).attr, 0x1F);

    pickWith(pickMailer, {esc}, plain);
    const TextScreen& mailer = plain.terminal.frames().back();
    EXPECT_EQ(utf8Row(mailer, 14, 51, 63), "╒═ MAILER ══╕");
    EXPECT_EQ(utf8Row(mailer, 16, 51, 63), "│ FRONTDOOR │");
    EXPECT_EQ(utf8Row(mailer, 19, 51, 63), "│ OTHER     │");
    EXPECT_EQ(utf8Row(mailer, 20, 51, 63), "╘═══════════╛");
    for (int col = 52; col <= 62; ++col)
        EXPECT_EQ(mailer.cell(15, col).attr, 0x2F) << "mailer, column " << col;

    ListRun mouse(true);
    pickWith(pickMailer, {esc}, mouse);
    EXPECT_EQ(mouse.terminal.frames().at(0).cell(15, 63).ch, 24);
    EXPECT_TRUE(mouse.dispatchers.list.mouseOn());
    pickWith(pickState, {esc}, mouse);
    EXPECT_EQ(mouse.terminal.frames().back().cell(21, 2).ch, 27);
    EXPECT_FALSE(plain.dispatchers.list.mouseOn());
}

// The mailer list's three track cells (rows 16 to 18): the slider moves only
// so that the second item leaves it on the first cell.
TEST(ChoiceLists, MailerSliderStepsAsTheHighlightMoves) {
    ListRun mouse(true);
    pickWith(pickMailer, {down, down, down, down, esc}, mouse);
    const std::vector<TextScreen>& frames = mouse.terminal.frames();
    ASSERT_GE(frames.size(), 5u);
    const int sliderRow[] = {16, 16, 17, 17, 18};
    for (int item = 1; item <= 5; ++item) {
        for (int row = 16; row <= 18; ++row)
            EXPECT_EQ(frames[item - 1].cell(row, 63).ch == 178, row == sliderRow[item - 1])
                << "item " << item << ", row " << row;
    }
}

TEST(ChoiceLists, MouseHighlightsChoosesAndRightButtonQuits) {
    ListRun run(true);
    // A click on IA Iowa highlights it, a second click chooses it.
    run.terminal.click(8, 25).click(8, 30);
    EXPECT_EQ(pickWith(pickState, {}, run), "IA Iowa");
    run.terminal.click(10, 55).click(12, 55, mouseRight);
    EXPECT_EQ(pickWith(pickMaxBaudRate, {}, run), "9600");
}

}  // namespace
