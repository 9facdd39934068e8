// The new and the update application from the menu to the file, in a real
// terminal, with the choice lists worked by letter and by mouse.

#include <string>
#include <vector>

#include "form_session.h"

namespace {

using namespace forme2e;

// The file of the full form: today's date, then its 20 values in file order.
std::string applicationFile(std::vector<std::string> values) {
    values.insert(values.begin(), today());
    return fileOf(filelines::labelled(values));
}

class ApplicationE2e : public FormSession {
  protected:
    void type(const std::string& text) { tmux->sendLiteral(text); }
    void keys(const std::vector<std::string>& names) { tmux->sendKeys(names); }
    void waitFor(const std::string& text) {
        ASSERT_TRUE(tmux->waitForText(text)) << "waiting for \"" << text << "\"\n"
                                             << tmux->screen();
    }
    // Both presses of a choice by mouse: the first highlights, the second chooses.
    void choose(int row, int col) {
        tmux->click(row, col);
        tmux->click(row, col);
    }
};

TEST_F(ApplicationE2e, NewThenUpdate) {
    // A new application: Enter on the first menu item.
    keys({"Enter"});
    waitFor("HUB ADDRESS");
    waitFor("COUNTRY            : USA");
    type("starport");
    keys({"Enter"});
    type("jane doe");
    keys({"Enter"});
    type("1:105/42");
    keys({"Enter"});
    type("5035551111");  // full phone numbers move on by themselves
    type("5035552222");
    type("portland");
    keys({"Enter"});
    type("portland");
    keys({"Enter"});
    waitFor(" STATES ");
    type("ooo");  // OH, OK, OR
    keys({"Enter"});
    waitFor("STATE              : OR Oregon");
    keys({"Enter", "Enter"});  // on through COUNTRY
    waitFor(" MAX BAUD ");
    type("1");
    keys({"Enter"});
    waitFor("MAXIMUM BAUD RATE  : 14400");
    keys({"Enter"});
    type("0830220001000600");  // each full time moves on
    waitFor(" MAILER ");
    choose(17, 55);  // BINKLEY
    waitFor("MAILER SOFTWARE    : BINKLEY");
    keys({"Enter"});
    type("orbit");
    keys({"Enter"});
    type("y");  // JOIN TIRVO typed, on to JOIN ZUVAN
    waitFor("JOIN TIRVO         : Y");
    tmux->click(21, 36);  // JOIN ZUVAN toggled by a click
    waitFor("JOIN ZUVAN         : Y");
    waitFor("FILE REQUEST HOURS : 01:00 - 06:00");
    keys({"F10"});
    waitFor("APP SELECTION");
    ASSERT_EQ(files(), std::vector<std::string>{"S3611634.ZVN"});
    EXPECT_EQ(readFile(dir / "S3611634.ZVN"),
              applicationFile({"ADD",          "STARPORT", "JANE DOE", "1:105/42",  "503-555-1111",
                               "503-555-2222", "PORTLAND", "PORTLAND", "OR Oregon", "USA",
                               "14400",        "08:30",    "22:00",    "01:00",     "06:00",
                               "BINKLEY",      "ORBIT",    "TRUE",     "TRUE",      ""}));

    // An update: every field starts from the defaults again.
    type("u");
    waitFor("HUB ADDRESS");
    EXPECT_EQ(tmux->screen().find("STARPORT"), std::string::npos) << tmux->screen();
    type("moon base");
    keys({"Enter"});
    type("al drin");
    keys({"Enter"});
    type("2:200/1");
    keys({"Enter", "Enter", "Enter"});  // both phone numbers passed by
    type("houston");
    keys({"Enter"});
    type("houston");
    keys({"Enter"});
    waitFor(" STATES ");
    choose(13, 62);  // TX Texas: column 4, row 6
    waitFor("STATE              : TX Texas");
    keys({"Enter", "Enter"});
    waitFor(" MAX BAUD ");
    choose(10, 55);  // 9600
    waitFor("MAXIMUM BAUD RATE  : 9600");
    keys({"Enter"});
    type("18000600");  // BBS hours over the defaults; file request hours kept
    keys({"Enter", "Enter"});
    waitFor(" MAILER ");
    type("i");
    keys({"Enter"});
    waitFor("MAILER SOFTWARE    : INTERMAIL");
    keys({"Enter"});
    type("moon");
    keys({"Enter"});
    tmux->click(20, 36);  // JOIN TIRVO toggled by a click
    waitFor("JOIN TIRVO         : Y");
    keys({"Enter"});
    type("n");  // JOIN ZUVAN typed, on to HUB ADDRESS
    type("2:200/0");
    waitFor("HUB ADDRESS        : 2:200/0");
    keys({"F10"});
    waitFor("APP SELECTION");
    ASSERT_EQ(files().size(), 2u);
    EXPECT_EQ(
        readFile(dir / "M5002350.ZVN"),
        applicationFile({"UPDATE",  "MOON BASE", "AL DRIN", "2:200/1", "",      "",       "HOUSTON",
                         "HOUSTON", "TX Texas",  "USA",     "9600",    "18:00", "06:00",  "00:00",
                         "23:59",   "INTERMAIL", "MOON",    "TRUE",    "FALSE", "2:200/0"}));

    keys({"Escape"});
    expectEnded(*tmux);
}

}  // namespace
