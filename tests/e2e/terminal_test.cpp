// The tmux driver itself, proven against small shell commands, so that the
// program's end-to-end tests can trust what it sends and reads.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tmux_driver.h"

namespace {

class TmuxDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    }
};

// What the command reads, shown by cat -v; the tty raw so nothing is cooked.
// Input sent before a program has set up its tty may be flushed, so tests
// wait for "<ready>" (as program tests wait for the first screen).
std::string showBytes(int count) {
    return "stty raw -echo; printf '<ready>\\r\\n'; head -c " + std::to_string(count) +
           " | cat -v; printf '\\r\\n<done>'; sleep 30";
}

TEST_F(TmuxDriver, KeysTextAndExitStatus) {
    TmuxSession s("echo '<ready>'; cat -v; exit 7");
    ASSERT_TRUE(s.waitForText("<ready>")) << s.screen();
    s.sendLiteral("-hello ");
    s.sendKeys({"Up", "F1", "Enter"});
    ASSERT_TRUE(s.waitForText("-hello ^[[A^[OP")) << s.screen();
    EXPECT_EQ(s.capture().size(), 25u);
    s.sendKeys({"C-d"});
    EXPECT_EQ(s.waitForExit(), 7) << s.screen();
    EXPECT_TRUE(s.exited());
}

TEST_F(TmuxDriver, ClicksAndRawBytesReachTheProgram) {
    TmuxSession s(showBytes(23));
    ASSERT_TRUE(s.waitForText("<ready>")) << s.screen();
    s.click(5, 10);
    s.sendBytes("\x1b[Z");
    ASSERT_TRUE(s.waitForText("<done>")) << s.screen();
    EXPECT_NE(s.screen().find("^[[<0;10;5M^[[<0;10;5m^[[Z"), std::string::npos) << s.screen();
}

TEST_F(TmuxDriver, EscapeIsSentAloneBeforeTheNextKey) {
    // The pause after Escape shows as two reads of the tty: ESC, then "x".
    TmuxSession s(
        "stty raw -echo; printf '<ready>\\r\\n'; dd bs=16 count=2 2>/dev/null | od -An -c | tr -s "
        "' '; "
        "printf '\\r\\n<done>'; sleep 30");
    ASSERT_TRUE(s.waitForText("<ready>")) << s.screen();
    s.sendKeys({"Escape", "x"});
    ASSERT_TRUE(s.waitForText("<done>")) << s.screen();
    EXPECT_NE(s.screen().find("033 x"), std::string::npos) << s.screen();
}

TEST_F(TmuxDriver, PasteIsBracketedWhenTheProgramAsksForIt) {
    TmuxSession s("printf '\\033[?2004h'; " + showBytes(17));
    ASSERT_TRUE(s.waitForText("<ready>")) << s.screen();
    s.paste("ab\ncd");
    ASSERT_TRUE(s.waitForText("<done>")) << s.screen();
    EXPECT_NE(s.screen().find("^[[200~ab^Mcd^[[201~"), std::string::npos) << s.screen();
}

TEST_F(TmuxDriver, ResizeAndAttributes) {
    TmuxSession s("printf '\\033[31mRED\\033[0m\\r\\n'; while read x; do stty size; done");
    ASSERT_TRUE(s.waitForText("RED")) << s.screen();  // printed before the loop reads
    EXPECT_NE(s.captureWithAttributes().find("\033[31mRED"), std::string::npos);
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("25 80")) << s.screen();
    s.resize(100, 30);
    s.sendKeys({"Enter"});
    EXPECT_TRUE(s.waitForText("30 100")) << s.screen();
}

TEST_F(TmuxDriver, TermWorkingDirectoryAndSignalsOfANamedProcess) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tmux-driver-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    TmuxOptions o;
    o.term = "screen";
    o.workingDirectory = dir.string();
    TmuxSession s("echo \"$TERM $LC_ALL\" > env.txt; sleep 30; echo after", o);
    std::optional<int> sleeper;
    for (int i = 0; i < 200 && !sleeper; ++i) {
        sleeper = s.findProcess("sleep");
        if (!sleeper) usleep(10000);
    }
    ASSERT_TRUE(sleeper.has_value());
    kill(*sleeper, SIGTERM);
    ASSERT_TRUE(s.waitForText("after")) << s.screen();
    std::ifstream env(dir / "env.txt");
    std::string line;
    std::getline(env, line);
    EXPECT_EQ(line, "screen C.UTF-8");

    // A signal that ends the command's process shows as 128 + signal.
    TmuxSession t(TmuxSession::execCommand("sleep", {"30"}));
    for (int i = 0; i < 200 && t.pid() < 0; ++i) usleep(10000);
    ASSERT_GT(t.pid(), 0);
    t.signal(SIGTERM);
    EXPECT_EQ(t.waitForExit(), 128 + SIGTERM);
    std::filesystem::remove_all(dir);
}

}  // namespace
