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

// Runs a list into a member that already holds something, with the keys.
std::string pickWith(Pick pick, const std::vector<Key>& input, ListRun& run) {
    FixedString<25> text;
    text = "OLD VALUE";
    for (Key k : input) run.terminal.key(k);
    pick(run.context, text);
    EXPECT_EQ(run.terminal.pending(), 0u) << "the list ended early";
    return text.str();
}

std::string pickWith(Pick pick, const std::vector<Key>& input) {
    ListRun run;
    return pickWith(pick, input, run);
}

std::string utf8Row(const TextScreen& s, int row, int from, int to) {
    return cp437ToUtf8(s.rowText(row).substr(from - 1, to - from + 1));
}

TEST(ChoiceLists, EveryEndingStoresTheHighlightedItem) {
    const Key t = keyForChar('t');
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

TEST(ChoiceLists, EveryOpeningStartsOnItemOne) {
    ListRun run;
    EXPECT_EQ(pickWith(pickState, {end, enter}, run), "WY Wyoming");
    EXPECT_EQ(pickWith(pickState, {down, enter}, run), "AK Alaska");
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

    pickWith(pickMailer, {esc}, plain);
    const TextScreen& mailer = plain.terminal.frames().back();
    EXPECT_EQ(utf8Row(mailer, 14, 51, 63), "╒═ MAILER ══╕");
    EXPECT_EQ(utf8Row(mailer, 16, 51, 63), "│ FRONTDOOR │");
    EXPECT_EQ(utf8Row(mailer, 19, 51, 63), "│ OTHER     │");
    EXPECT_EQ(utf8Row(mailer, 20, 51, 63), "╘═══════════╛");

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
