#include "app/removal_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/form_runner.h"
#include "form_fixture.h"

namespace {

using namespace formtest;
using namespace keys;

// Runs an action right after a chosen key has been read, so a test can change
// the world (remove what blocks a save) in the middle of a script.
class HookedTerminal : public ScriptedTerminal {
  public:
    using ScriptedTerminal::ScriptedTerminal;
    void atKey(std::size_t index, std::function<void()> action) {
        at_ = index;
        action_ = std::move(action);
    }
    KeyEvent waitKey() override {
        KeyEvent e = ScriptedTerminal::waitKey();
        if (read_++ == at_ && action_) action_();
        return e;
    }

  private:
    std::size_t read_ = 0, at_ = 0;
    std::function<void()> action_;
};

struct RemovalFormTest : FormFixture<HookedTerminal> {
    RemovalForm form{context};

    // Runs the form to its end with the queued keys; every key must be used.
    void run() {
        form.runRemovalForm();
        EXPECT_EQ(terminal.pending(), 0u) << "the form ended early";
    }
    std::size_t keysRead() const { return terminal.frames().size(); }
};

// The interior starts at screen row 10, column 13.
constexpr int screenRow(int row) {
    return 9 + row;
}
constexpr int screenCol(int col) {
    return 12 + col;
}
// Where the cursor sits on entering a field: its first editable position.
Spot fieldStart(int row) {
    return {screenRow(row), screenCol(24)};
}

const std::string tigerDen =
    fileOf(with(openingRemoval("12/21/93"), {{"THE TIGER DEN", "BBS NAME"},
                                             {"JOHN SMITH", "SYSOP NAME"},
                                             {"1:234/567", "FIDONET ADDRESS"},
                                             {"800-555-1212", "BBS PHONE NUMBER"}}));

TEST_F(RemovalFormTest, ShowsTheFormInItsFrame) {
    terminal.setMousePresent(true);  // the scroll bar is for the mouse
    terminal.key(esc);
    run();
    const TextScreen& s = atKey(0);
    const std::vector<std::string> expected = {
        "╒═══════════════════════════════════════════════════════╕",
        "│                                                       ↑",
        "│  BBS NAME           :                                 ▓",
        "│  SYSOP NAME         :                                 ░",
        "│  FIDONET ADDRESS    :               Ex: #:###/##      ░",
        "│  BBS PHONE NUMBER   :    -   -      Ex: ###-###-####  ░",
        "│  VOICE PHONE NUMBER :    -   -      Ex: ###-###-####  ░",
        "│  SYSTEM PASSWORD    :               ** Required **    ░",
        "│  CURRENT HUB        :                                 ░",
        "│                                                       ↓",
        "╘═══════════════════════════════════════════════════════╛",
    };
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(utf8Row(s, 9 + i, 12, 68), expected[i]) << "row " << 9 + i;

    EXPECT_EQ(s.cell(9, 12).attr, 0x1A);   // frame
    EXPECT_EQ(s.cell(10, 13).attr, 0x1F);  // interior
    EXPECT_EQ(s.cell(13, 50).attr, 0x1F);  // hint
    EXPECT_EQ(s.cell(12, 15).attr, 0x1F);  // prompt
    EXPECT_EQ(s.cell(10, 68).attr, 0x2F);  // arrow
    EXPECT_EQ(s.cell(12, 68).attr, 0x1A);  // track
    // BBS NAME is current; SYSOP NAME is not. CURRENT HUB covers 13 columns.
    EXPECT_EQ(s.cell(11, 35).attr, 0x2F);
    EXPECT_EQ(s.cell(11, 66).attr, 0x2F);
    EXPECT_EQ(s.cell(12, 35).attr, 0x1E);
    EXPECT_EQ(s.cell(17, 47).attr, 0x1E);
    EXPECT_EQ(s.cell(17, 48).attr, 0x1F);
    // The see-through shadow: two columns right, one row below from column 14.
    EXPECT_EQ(s.cell(10, 69).attr, 0x08);
    EXPECT_EQ(s.cell(10, 69).ch, 0xB0);
    EXPECT_EQ(s.cell(20, 14).attr, 0x08);
    EXPECT_EQ(s.cell(20, 13).attr, 0x07);
    EXPECT_EQ(s.cell(9, 69).attr, 0x07);
    EXPECT_EQ(cursorOf(s), fieldStart(2));
    // Erased at the end: the background is back.
    EXPECT_EQ(console.screen().cell(11, 35).ch, 0xB0);

    // Without a mouse the same form has a plain right edge, and nothing else differs.
    terminal.setMousePresent(false);
    terminal.key(esc);
    run();
    const TextScreen& plain = terminal.lastFrame();
    for (int i = 0; i < 11; ++i) {
        std::string row = expected[i];
        if (i != 0 && i != 10) row = row.substr(0, row.size() - 3) + "│";
        EXPECT_EQ(utf8Row(plain, 9 + i, 12, 68), row) << "row " << 9 + i;
        EXPECT_EQ(plain.cell(9 + i, 68).attr, 0x1A) << "row " << 9 + i;
    }
}

TEST_F(RemovalFormTest, TypedAndSavedWithF10WithThePasswordBlank) {
    // A full phone number moves on by itself; VOICE is passed by, never stored.
    terminal.type("the tiger den\rjohn smith\r1:234/567\r8005551212\r").key(f10);
    run();
    EXPECT_EQ(files(), std::vector<std::string>{"T0001252.ZVN"});
    EXPECT_EQ(readFile("T0001252.ZVN"), tigerDen);
}

TEST_F(RemovalFormTest, PasswordIsHiddenAndRequiredWhenLeft) {
    // Down to SYSTEM PASSWORD; Enter, Down, Up and Tab there beep and stay.
    terminal.keys({down, down, down, down, down, enter, down, up, tab});
    const std::size_t firstTry = 5, typing = firstTry + 5;
    terminal.key(home).type("secret").keys({up, down, down});  // to VOICE, back, on to the hub
    terminal.type("1:234/123456");  // 12 characters fill the hub and move on
    terminal.key(f10);
    run();
    for (std::size_t k = firstTry; k <= firstTry + 4; ++k)
        EXPECT_EQ(atKey(k).cursorRow(), screenRow(7)) << "key " << k;
    EXPECT_EQ(cursorOf(atKey(firstTry + 1)), fieldStart(7));
    EXPECT_EQ(terminal.beeps(), 4);
    // Six letters show six bullets.
    EXPECT_EQ(atKey(typing + 6).rowText(16).substr(34, 10), " " + std::string(6, '\x07') + "   ");
    EXPECT_EQ(cursorOf(atKey(typing + 7)), fieldStart(6));  // Up: VOICE PHONE
    EXPECT_EQ(cursorOf(atKey(typing + 9)), fieldStart(8));  // CURRENT HUB
    EXPECT_EQ(cursorOf(atKey(typing + 9 + 12)), fieldStart(2));

    ASSERT_EQ(files().size(), 1u);
    const std::string saved = readFile(files()[0]);
    EXPECT_NE(saved.find(padRight("SECRET", 35) + ": SYSTEM PASSWORD\r\n"), std::string::npos);
    EXPECT_NE(saved.find(padRight("1:234/123456", 35) + ": HUB ADDRESS\r\n"), std::string::npos);
}

TEST_F(RemovalFormTest, MovesWrapAndF1DoesNothing) {
    terminal.keys({up, down, f1, esc});
    run();
    EXPECT_EQ(cursorOf(atKey(1)), fieldStart(8));  // Up from BBS NAME: CURRENT HUB
    EXPECT_EQ(cursorOf(atKey(2)), fieldStart(2));  // Down from CURRENT HUB: BBS NAME
    for (int r = 1; r <= TextScreen::rows; ++r)
        EXPECT_EQ(atKey(3).rowText(r), atKey(2).rowText(r)) << "row " << r;
    EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(RemovalFormTest, EscWritesNothingAndTheNextOpeningIsEmpty) {
    terminal.type("the tiger den\rjohn smith\r").key(esc);
    run();
    EXPECT_TRUE(files().empty());

    const std::size_t reopened = keysRead();
    terminal.key(esc);
    run();
    EXPECT_EQ(atKey(reopened).rowText(11).substr(34, 32), std::string(32, ' '));
    EXPECT_EQ(atKey(reopened).rowText(12).substr(34, 27), std::string(27, ' '));
    EXPECT_TRUE(files().empty());
}

TEST_F(RemovalFormTest, AFailedSaveKeepsTheFormAndItsData) {
    fs::create_directory("T0001252.ZVN");
    terminal.type("the tiger den\rjohn smith\r1:234/567\r8005551212\r");
    const std::size_t firstSave = keysRead() + terminal.pending();
    terminal.key(f10);
    // The key after the message clears it, then is acted on (cursor home).
    terminal.key(home);
    terminal.atKey(firstSave + 1, [] { fs::remove("T0001252.ZVN"); });
    terminal.key(f10);
    run();

    const TextScreen& failed = atKey(firstSave + 1);
    EXPECT_EQ(terminal.beeps(), 1);
    EXPECT_EQ(failed.rowText(25), padRight("Cannot save T0001252.ZVN: Is a directory", 80));
    EXPECT_EQ(failed.cell(25, 1).attr, 0x70);
    EXPECT_EQ(failed.cell(25, 80).attr, 0x70);
    // The form is still there with what was typed, and the cursor where it was.
    EXPECT_EQ(failed.rowText(11).substr(34, 14), " THE TIGER DEN");
    EXPECT_EQ(failed.rowText(13).substr(34, 10), " 1:234/567");
    EXPECT_EQ(cursorOf(failed), fieldStart(7));

    // The next key restored the key line exactly.
    const TextScreen& after = atKey(firstSave + 2);
    EXPECT_EQ(after.rowText(25), atKey(0).rowText(25));
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(after.cell(25, col), atKey(0).cell(25, col));

    EXPECT_EQ(files(), std::vector<std::string>{"T0001252.ZVN"});
    EXPECT_EQ(readFile("T0001252.ZVN"), tigerDen);
}

TEST(SaveFailureText, ShowsTheNameInTheScreensCharacters) {
    // On disk a key's first character may be UTF-8; the screen shows code page 437.
    EXPECT_EQ(saveFailureText({false,
                               "\xC3\x87"
                               "0001252.ZVN",
                               "Permission denied"}),
              "Cannot save \x80"
              "0001252.ZVN: Permission denied");
    EXPECT_EQ(saveFailureText({false,
                               "\xFF"
                               "A.ZVN",
                               "No space left on device"}),
              "Cannot save ?A.ZVN: No space left on device");
    // The old file could not be put back after a failed write over it.
    EXPECT_EQ(saveFailureText({false, "T0001252.ZVN", "Input/output error", true}),
              "T0001252.ZVN may be damaged: Input/output error");
}

TEST(SaveFailureText, ALongTextFillsAllEightyCellsOfTheStatusLine) {
    ScriptedTerminal terminal;
    Console console{terminal};
    const SaveResult failed{false, "T0001252.ZVN", std::string(90, 'x')};
    showSaveFailure(console, failed);
    // 26 cells of "Cannot save T0001252.ZVN: ", then as much of the reason as fits.
    EXPECT_EQ(console.screen().rowText(25), "Cannot save T0001252.ZVN: " + std::string(54, 'x'));
}

}  // namespace
