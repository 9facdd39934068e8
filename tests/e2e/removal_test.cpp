// The removal application from the menu to the file, in a real terminal.

#include <string>
#include <vector>

#include "form_session.h"

namespace {

using namespace forme2e;

// Drives the removal form by keystrokes and checks both the screen and the saved file. A test
// opens the form from the menu, fills it with typeTigerDen, saves or leaves, and quits through the
// menu; tigerDen builds the file those keystrokes should give. The helpers wait for text on the
// screen between steps, because keys sent too early would reach the wrong form or field.
class RemovalE2e : public FormSession {
  protected:
    void openRemovalForm() {
        tmux->sendLiteral("r");
        ASSERT_TRUE(tmux->waitForText("CURRENT HUB")) << tmux->screen();
    }
    // Esc also closes a form, so the menu must be showing before it is sent; otherwise it would
    // not end the program.
    void backToMenuAndQuit() {
        ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
        tmux->sendKeys({"Escape"});
        expectEnded(*tmux);
    }
    // Typed with the keyboard: full phone numbers move on by themselves. A
    // blank password cannot be left by a key, so the hub is typed only after one.
    void typeTigerDen(const std::string& password) {
        tmux->sendLiteral("the tiger den");
        tmux->sendKeys({"Enter"});
        tmux->sendLiteral("john smith");
        tmux->sendKeys({"Enter"});
        tmux->sendLiteral("1:234/567");
        tmux->sendKeys({"Enter"});
        tmux->sendLiteral("8005551212");
        tmux->sendLiteral("8005553434");
        // With no password the cursor stays in that field and the hub remains blank; tigerDen
        // leaves both values empty to match.
        if (password.empty()) {
            ASSERT_TRUE(tmux->waitForText("800-555-3434")) << tmux->screen();
            return;
        }
        tmux->sendLiteral(password);
        tmux->sendKeys({"Enter"});
        tmux->sendLiteral("1:234/1");
        ASSERT_TRUE(tmux->waitForText("1:234/1 ")) << tmux->screen();
    }
    std::string tigerDen(const std::string& password) const {
        return fileOf(
            with(openingRemoval(today()), {{"THE TIGER DEN", "BBS NAME"},
                                           {"JOHN SMITH", "SYSOP NAME"},
                                           {"1:234/567", "FIDONET ADDRESS"},
                                           {"800-555-1212", "BBS PHONE NUMBER"},
                                           {"800-555-3434", "VOICE PHONE NUMBER"},
                                           {password, "SYSTEM PASSWORD"},
                                           {password.empty() ? "" : "1:234/1", "HUB ADDRESS"}}));
    }
};

TEST_F(RemovalE2e, TypedAndSavedWithF10) {
    openRemovalForm();
    typeTigerDen("secret");
    // The password shows as bullets only.
    EXPECT_NE(tmux->screen().find("SYSTEM PASSWORD    : ••••••"), std::string::npos)
        << tmux->screen();
    // Searched in upper case because the form turns typed letters into capitals.
    EXPECT_EQ(tmux->screen().find("SECRET"), std::string::npos);
    tmux->sendKeys({"F10"});
    backToMenuAndQuit();
    EXPECT_EQ(files(), std::vector<std::string>{"T2631252.ZVN"});
    EXPECT_EQ(readFile(dir / "T2631252.ZVN"), tigerDen("SECRET"));
}

TEST_F(RemovalE2e, EscWritesNothingAndTheNextOpeningIsEmpty) {
    openRemovalForm();
    tmux->sendLiteral("the tiger den");
    // Seeing the name first proves that it reached the form, so its absence after reopening means
    // it was dropped.
    ASSERT_TRUE(tmux->waitForText("THE TIGER DEN")) << tmux->screen();
    tmux->sendKeys({"Escape"});
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    EXPECT_TRUE(files().empty());

    openRemovalForm();
    EXPECT_EQ(tmux->screen().find("THE TIGER DEN"), std::string::npos) << tmux->screen();
    tmux->sendKeys({"Escape"});
    backToMenuAndQuit();
    EXPECT_TRUE(files().empty());
}

TEST_F(RemovalE2e, AFailedSaveKeepsTheFormUntilTheCauseIsGone) {
    // A directory where the file should go: the save cannot replace it.
    fs::create_directory(dir / "T0001252.ZVN");
    openRemovalForm();
    // The empty password matters: with password and hub the file would be T2631252.ZVN, as in the
    // first test, and would miss the directory in its way.
    typeTigerDen("");
    tmux->sendKeys({"F10"});
    ASSERT_TRUE(tmux->waitForText("Cannot save T0001252.ZVN: Is a directory")) << tmux->screen();
    const std::string failed = tmux->screen();
    EXPECT_NE(failed.find("BBS NAME           : THE TIGER DEN"), std::string::npos) << failed;
    EXPECT_NE(failed.find("VOICE PHONE NUMBER : 800-555-3434"), std::string::npos) << failed;

    fs::remove(dir / "T0001252.ZVN");
    tmux->sendKeys({"Home"});  // clears the message
    ASSERT_TRUE(tmux->waitForTextGone("Cannot save")) << tmux->screen();
    EXPECT_NE(tmux->screen().find("ESC-EXIT F10-SAVE"), std::string::npos) << tmux->screen();
    // Nothing is typed again, so the file compared below also proves that fields not checked on
    // the screen survived the failed save.
    tmux->sendKeys({"F10"});
    backToMenuAndQuit();
    EXPECT_EQ(files(), std::vector<std::string>{"T0001252.ZVN"});
    EXPECT_EQ(readFile(dir / "T0001252.ZVN"), tigerDen(""));
}

}  // namespace
