#include "app/application_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"

namespace {

using namespace formtest;
using namespace keys;

// The interior starts at screen row 6, column 13. Field rows, screen rows.
constexpr int rowOf(int windowRow) {
    return 5 + windowRow;
}
// Where the cursor stands on entering a field: its first editable position.
constexpr Spot startOf(int windowRow) {
    return {rowOf(windowRow), 36};
}
constexpr Spot endTimeOf(int windowRow) {
    return {rowOf(windowRow), 44};
}

bool baudListOpen(const TextScreen& s) {
    return s.rowText(7).substr(51, 10) == " MAX BAUD ";
}
bool mailerListOpen(const TextScreen& s) {
    return s.rowText(14).substr(52, 8) == " MAILER ";
}

// The file of a form saved as it opened.
std::string defaultsFile(const std::string& status) {
    return fileOf(openingApplication("12/21/93", status));
}

// The terminal reports a mouse, so the lists and the yes/no fields take clicks.
struct ApplicationFormTest : FormFixture<ScriptedTerminal> {
    ApplicationFormTest() : FormFixture(true) {}
    ApplicationForm form{context};

    void run(ApplicationKind kind = ApplicationKind::New) {
        form.runApplicationForm(kind);
        EXPECT_EQ(terminal.pending(), 0u) << "the form ended early";
    }
    void queue(const std::vector<Input>& input) {
        for (const Input& i : input) {
            if (i.row != 0)
                terminal.click(i.row, i.col, i.key);
            else
                terminal.key(i.key);
        }
    }
    // How many times a list came up over the form.
    int openings(bool (*open)(const TextScreen&)) const {
        int count = 0;
        bool before = false;
        for (const TextScreen& s : terminal.frames()) {
            const bool now = open(s);
            count += now && !before;
            before = now;
        }
        return count;
    }
    std::string line(const std::string& file, int number) const {
        const std::string text = readFile(file);
        std::size_t at = 0;
        for (int i = 1; i < number; ++i) at = text.find("\r\n", at) + 2;
        return text.substr(at, text.find("\r\n", at) - at);
    }
    std::size_t queued() const { return terminal.frames().size() + terminal.pending(); }
};

TEST_F(ApplicationFormTest, ShowsTheFullFormWithItsDefaults) {
    terminal.key(esc);
    run();
    const TextScreen& s = atKey(0);
    const char* expected[] = {
        "╒═══════════════════════════════════════════════════════╕",
        "│  BBS NAME           :                                 ↑",
        "│  SYSOP NAME         :                                 ▓",
        "│  FIDONET ADDRESS    :               Ex: #:###/##      ░",
        "│  BBS PHONE NUMBER   :    -   -      Ex: ###-###-####  ░",
        "│  VOICE PHONE NUMBER :    -   -      Ex: ###-###-####  ░",
        "│  CITY               :                                 ░",
        "│  CLOSEST BIG CITY   :                                 ░",
        "│  STATE              :                                 ░",
        "│  COUNTRY            : USA                             ░",
        "│  MAXIMUM BAUD RATE  :                                 ░",
        "│  BBS HOURS          : 00:00 - 23:59                   ░",
        "│  FILE REQUEST HOURS : 00:00 - 23:59                   ░",
        "│  MAILER SOFTWARE    :                                 ░",
        "│  SYSTEM PASSWORD    :               ** Required **    ░",
        "│  JOIN TIRVO         : N                               ░",
        "│  JOIN ZUVAN         : N                               ░",
        "│  HUB ADDRESS        :                                 ↓",
        "╘═══════════════════════════════════════════════════════╛",
    };
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(utf8Row(s, 5 + i, 12, 68), expected[i]) << "row " << 5 + i;
    // The slider shows the first row; the current field BBS NAME; others in field colours.
    EXPECT_EQ(s.cell(7, 68).ch, 178);
    EXPECT_EQ(s.cell(6, 35).attr, 0x2F);
    EXPECT_EQ(s.cell(14, 35).attr, 0x1E);
    EXPECT_EQ(s.cell(16, 49).attr, 0x1E);  // BBS HOURS end, 7 wide from column 43
    EXPECT_EQ(s.cell(16, 42).attr, 0x1F);  // its "-" prompt
    EXPECT_EQ(s.cell(22, 48).attr, 0x1E);  // HUB ADDRESS is 14 wide
    EXPECT_EQ(s.cell(22, 49).attr, 0x1F);
    EXPECT_EQ(s.cell(24, 14).attr, 0x08);  // shadow
    EXPECT_EQ(cursorOf(s), startOf(1));
}

TEST_F(ApplicationFormTest, SavedAtOnceWritesTheDefaults) {
    terminal.key(f10);
    run(ApplicationKind::New);
    EXPECT_EQ(files(), std::vector<std::string>{"00000000.ZVN"});
    EXPECT_EQ(readFile("00000000.ZVN"), defaultsFile("ADD"));

    terminal.key(f10);
    run(ApplicationKind::Update);
    EXPECT_EQ(readFile("00000000.ZVN"), defaultsFile("UPDATE"));
}

TEST_F(ApplicationFormTest, EscWritesNothingAndTheNextOpeningHasTheDefaults) {
    queue({ch('a'),
           ch('b'),
           click(14, 40),
           ch('x'),
           ch('y'),
           click(16, 37),
           ch('1'),
           ch('2'),
           {esc}});
    run();
    EXPECT_EQ(atKey(8).rowText(14).substr(34, 6), " XYUSA");  // COUNTRY inserts
    EXPECT_TRUE(files().empty());

    const std::size_t reopened = terminal.frames().size();
    terminal.key(esc);
    run(ApplicationKind::Update);
    const TextScreen& s = atKey(reopened);
    EXPECT_EQ(s.rowText(6).substr(34, 32), std::string(32, ' '));
    EXPECT_EQ(s.rowText(14).substr(34, 5), " USA ");
    EXPECT_EQ(s.rowText(16).substr(34, 7), " 00:00 ");
    EXPECT_TRUE(files().empty());
}

TEST_F(ApplicationFormTest, EnteringStateByAnyMoveOpensItsList) {
    queue({{down},
           {down},
           {down},
           {down},
           {down},
           {down},
           {down},  // 0..6: Down to STATE
           {esc},   // 7: list up; Esc
           click(14, 15),
           {up},   // 8, 9: COUNTRY, Up
           {esc},  // 10
           click(14, 40),
           {shiftTab},  // 11, 12: Shift-Tab
           {esc},       // 13
           click(6, 40),
           click(13, 20),  // 14, 15: a click on STATE
           {esc},          // 16
           {f10}});        // 17
    run();
    for (std::size_t k : {7u, 10u, 13u, 16u}) {
        EXPECT_TRUE(stateListOpen(atKey(k))) << "key " << k;
        // Esc stored the first item; the field shows it and is edited with it.
        EXPECT_FALSE(stateListOpen(atKey(k + 1))) << "key " << k + 1;
        EXPECT_EQ(atKey(k + 1).rowText(13).substr(34, 16), " XX Outside USA ");
    }
    EXPECT_EQ(cursorOf(atKey(8)), startOf(8));
    EXPECT_EQ(openings(stateListOpen), 4);
    EXPECT_EQ(openings(baudListOpen) + openings(mailerListOpen), 0);
    EXPECT_EQ(line("00000000.ZVN", 10), padRight("XX Outside USA", 35) + ": STATE");
}

// Coming back through STATE shows the pick and keeps it on Esc.
TEST_F(ApplicationFormTest, ComingBackThroughAListFieldKeepsItsChoice) {
    // 0..4: to STATE, IL Illinois; 5, 6: to COUNTRY and back; 7: the list again.
    queue({click(13, 40), ch('i'), ch('i'), ch('i'), {enter}, {down}, {up}, {esc}, {f10}});
    run();
    EXPECT_TRUE(stateListOpen(atKey(7)));
    EXPECT_EQ(atKey(7).cell(10, 21).attr, 0x2F);  // on IL Illinois
    EXPECT_EQ(line(files().at(0), 10), padRight("IL Illinois", 35) + ": STATE");
}

// A character that stands for an Alt key in the menu (a Meta key setting the
// eighth bit: "ò" for Alt-R) is only typed text in a form and in its lists.
TEST_F(ApplicationFormTest, EighthBitAltCharactersAreTextInFormsAndLists) {
    // BBS NAME: "ò", "õ", "Ñ"; STATE's list: "ò", "õ", then "t" and Enter.
    ScriptedTerminal decoded;
    decoded.bytes("\xc3\xb2\xc3\xb5\xc3\x91\r\r\r\r\r\r\r\xc3\xb2\xc3\xb5t\r");
    std::vector<KeyEvent> events;
    while (decoded.pending() > 0) events.push_back(decoded.waitKey());
    ASSERT_EQ(events.at(0).metaAlt, alt('R'));

    for (bool asSent : {false, true}) {
        for (KeyEvent e : events) {
            if (!asSent) e.metaAlt = 0;
            terminal.event(e);
        }
        terminal.key(f10);
        run();
    }
    const std::vector<TextScreen>& frames = terminal.frames();
    ASSERT_EQ(frames.size() % 2, 0u);
    const std::size_t half = frames.size() / 2;
    for (std::size_t i = 0; i < half; ++i)
        for (int row = 1; row <= TextScreen::rows; ++row)
            ASSERT_EQ(frames[i].rowText(row), frames[half + i].rowText(row)) << "key " << i;
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(line(files()[0], 3), padRight("O\xa5", 35) + ": BBS NAME");  // õ has no byte
    EXPECT_EQ(line(files()[0], 10), padRight("TN Tennessee", 35) + ": STATE");
}

TEST_F(ApplicationFormTest, AcceptingTheFormInStateOpensTheListAgain) {
    queue({click(19, 40),
           ch('p'),
           ch('w'),  // the password, so the form can be accepted
           click(13, 40),
           {esc},        // STATE: the list, Esc
           {ctrlEnter},  // accepted: process starts again in STATE
           ch('t'),
           {enter},  // the list again: TN Tennessee
           {f10}});
    run();
    EXPECT_EQ(openings(stateListOpen), 2);
    EXPECT_EQ(terminal.beeps(), 0);
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(line(files()[0], 10), padRight("TN Tennessee", 35) + ": STATE");
    EXPECT_EQ(line(files()[0], 18), padRight("PW", 35) + ": SYSTEM PASSWORD");
}

TEST_F(ApplicationFormTest, ChoicesAndFlagsReachTheFile) {
    queue({click(15, 40),
           ch('1'),
           {down},
           {enter},  // baud: "1" then Down: 14400V
           click(18, 40),
           ch('f'),
           {enter},  // mailer: FRONTDOOR
           click(20, 36),
           click(20, 36),  // TIRVO: to it, then toggled
           click(21, 36),
           ch('y'),  // ZUVAN: typed, moves on
           {f10}});
    run();
    EXPECT_EQ(openings(baudListOpen), 1);
    EXPECT_EQ(openings(mailerListOpen), 1);
    // The mailer field lays the plain choice into its picture.
    EXPECT_EQ(atKey(7).rowText(18).substr(34, 11), " FRONTDOOR ");
    EXPECT_EQ(cursorOf(atKey(11)), startOf(17));  // after "y": HUB ADDRESS
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(line(files()[0], 12), padRight("14400V", 35) + ": MAXIMUM BAUD RATE");
    EXPECT_EQ(line(files()[0], 17), padRight("FRONTDOOR", 35) + ": MAILER SOFTWARE");
    EXPECT_EQ(line(files()[0], 19), padRight("TRUE", 35) + ": JOIN TIRVO");
    EXPECT_EQ(line(files()[0], 20), padRight("TRUE", 35) + ": JOIN ZUVAN");
}

TEST_F(ApplicationFormTest, NavigationFollowsRowsColumnsAndListOrder) {
    struct Case {
        const char* name;
        std::vector<Input> input;
        Spot lands;
    } cases[] = {
        {"Down from MAXIMUM BAUD RATE, cursor column 6",
         {click(15, 40), {esc}, {keys::end}, {down}},
         startOf(11)},
        {"Down from MAXIMUM BAUD RATE, cursor column 9",
         {click(15, 40), {esc}, {keys::end}, ch('a'), ch('b'), ch('c'), {down}},
         endTimeOf(11)},
        {"Down from the BBS end time", {click(16, 45), {down}}, endTimeOf(12)},
        {"Up from the FILE REQUEST end time", {click(17, 45), {up}}, endTimeOf(11)},
        {"Tab, Tab from the BBS start time (hours, minutes, out)",
         {click(16, 37), {tab}, {tab}},
         endTimeOf(11)},
        {"Right at the end of the BBS start time",
         {click(16, 37), {keys::end}, {right}},
         endTimeOf(11)},
        {"PgUp", {click(17, 45), {pgUp}}, startOf(1)},
        {"PgDn", {click(16, 37), {pgDn}}, startOf(17)},
        {"Ctrl-PgDn", {{ctrlPgDn}}, startOf(17)},
        {"Down from HUB ADDRESS", {click(22, 40), {down}}, startOf(1)},
        {"Up from BBS NAME", {{up}}, startOf(17)},
    };
    for (const Case& c : cases) {
        queue(c.input);
        terminal.key(esc);
        run();
        EXPECT_EQ(cursorOf(terminal.lastFrame()), c.lands) << c.name;
    }

    // Up from the BBS end time: MAXIMUM BAUD RATE, the only field of row 10, and its list.
    queue({click(16, 45), {up}, {esc}, {esc}});
    run();
    const std::size_t last = terminal.frames().size() - 1;
    EXPECT_TRUE(baudListOpen(atKey(last - 1)));
    EXPECT_EQ(cursorOf(atKey(last)), startOf(10));
}

TEST_F(ApplicationFormTest, AFailedSaveKeepsTheForm) {
    fs::create_directory("00000000.ZVN");
    // HUB ADDRESS plays no part in the name.
    queue({{up}, ch('x'), {f10}, {esc}});
    run();
    EXPECT_EQ(atKey(3).rowText(25), padRight("Cannot save 00000000.ZVN: Is a directory", 80));
    EXPECT_EQ(atKey(3).rowText(22).substr(34, 3), " X ");
    EXPECT_EQ(terminal.beeps(), 1);
    EXPECT_TRUE(fs::is_directory("00000000.ZVN"));
    EXPECT_EQ(files().size(), 1u);
}

// Back in the form after the failure, the list the cursor stands in stays
// shut: opening it again would store a new choice over the one made.
TEST_F(ApplicationFormTest, AFailedSaveInAListFieldKeepsItsChoice) {
    fs::create_directory("00000000.ZVN");
    queue({click(13, 40), ch('t'), {enter}, {f10}, {esc}});
    run();
    EXPECT_EQ(openings(stateListOpen), 1);
    EXPECT_EQ(terminal.lastFrame().rowText(13).substr(35, 12), "TN Tennessee");
}

}  // namespace
