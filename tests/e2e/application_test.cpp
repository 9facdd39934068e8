// The new and the update application from the menu to the file, in a real
// terminal, with the choice lists worked by letter and by mouse.

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tmux_driver.h"

namespace {

namespace fs = std::filesystem;

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

const char* const labels[21] = {
    "APPLICATION DATE",
    "APP STATUS",
    "BBS NAME",
    "SYSOP NAME",
    "FIDONET ADDRESS",
    "BBS PHONE NUMBER",
    "VOICE PHONE NUMBER",
    "CITY",
    "CLOSEST LARGE CITY",
    "STATE",
    "COUNTRY",
    "MAXIMUM BAUD RATE",
    "BBS HOURS START",
    "BBS HOURS END",
    "FILE REQUEST HOURS START",
    "FILE REQUEST HOURS END",
    "MAILER SOFTWARE",
    "SYSTEM PASSWORD",
    "JOIN TIRVO",
    "JOIN ZUVAN",
    "HUB ADDRESS",
};

// The 21 values after the date, in file order.
std::string fileOf(const std::vector<std::string>& values) {
    std::string out;
    std::vector<std::string> all = {today()};
    all.insert(all.end(), values.begin(), values.end());
    for (std::size_t i = 0; i < all.size(); ++i)
        out += all[i] + std::string(35 - all[i].size(), ' ') + ": " + labels[i] + "\r\n";
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ApplicationE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        std::string pattern = (fs::temp_directory_path() / "brelta-application-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        TmuxOptions options;
        options.workingDirectory = dir.string();
        tmux = std::make_unique<TmuxSession>(TmuxSession::execCommand(BRELTA_BINARY), options);
        ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    }
    void TearDown() override {
        tmux.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }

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
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir;
    std::unique_ptr<TmuxSession> tmux;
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
              fileOf({"ADD",          "STARPORT", "JANE DOE", "1:105/42",  "503-555-1111",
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
    EXPECT_EQ(readFile(dir / "M5002350.ZVN"),
              fileOf({"UPDATE",  "MOON BASE", "AL DRIN", "2:200/1", "",      "",       "HOUSTON",
                      "HOUSTON", "TX Texas",  "USA",     "9600",    "18:00", "06:00",  "00:00",
                      "23:59",   "INTERMAIL", "MOON",    "TRUE",    "FALSE", "2:200/0"}));

    keys({"Escape"});
    // Now and then tmux marks the pane dead without collecting the exit
    // status; the end itself still counts.
    const std::optional<int> code = tmux->waitForExit(std::chrono::seconds(3));
    if (code)
        EXPECT_EQ(*code, 0) << tmux->screen();
    else
        EXPECT_TRUE(tmux->exited()) << tmux->screen();
}

}  // namespace
