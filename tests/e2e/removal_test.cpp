// The removal application from the menu to the file, in a real terminal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

std::string fileOf(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string out;
    for (const auto& [value, label] : lines)
        out += value + std::string(35 - value.size(), ' ') + ": " + label + "\r\n";
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The program has ended with exit code 0. Now and then tmux marks the pane
// dead without ever collecting the exit status; the end itself still counts.
void expectEnded(const TmuxSession& tmux) {
    const std::optional<int> code = tmux.waitForExit(std::chrono::seconds(3));
    if (code)
        EXPECT_EQ(*code, 0) << tmux.screen();
    else
        EXPECT_TRUE(tmux.exited()) << tmux.screen();
}

// The program in a fresh working directory of its own, at the menu.
class RemovalE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        std::string pattern = (fs::temp_directory_path() / "brelta-removal-XXXXXX").string();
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

    void openRemovalForm() {
        tmux->sendLiteral("r");
        ASSERT_TRUE(tmux->waitForText("CURRENT HUB")) << tmux->screen();
    }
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
        return fileOf({{today(), "APPLICATION DATE"},
                       {"REMOVE", "APP STATUS"},
                       {"THE TIGER DEN", "BBS NAME"},
                       {"JOHN SMITH", "SYSOP NAME"},
                       {"1:234/567", "FIDONET ADDRESS"},
                       {"800-555-1212", "BBS PHONE NUMBER"},
                       {"800-555-3434", "VOICE PHONE NUMBER"},
                       {password, "SYSTEM PASSWORD"},
                       {password.empty() ? "" : "1:234/1", "HUB ADDRESS"}});
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(RemovalE2e, TypedAndSavedWithF10) {
    openRemovalForm();
    typeTigerDen("secret");
    // The password shows as bullets only.
    EXPECT_NE(tmux->screen().find("SYSTEM PASSWORD    : ••••••"), std::string::npos)
        << tmux->screen();
    EXPECT_EQ(tmux->screen().find("SECRET"), std::string::npos);
    tmux->sendKeys({"F10"});
    backToMenuAndQuit();
    EXPECT_EQ(files(), std::vector<std::string>{"T2631252.ZVN"});
    EXPECT_EQ(readFile(dir / "T2631252.ZVN"), tigerDen("SECRET"));
}

TEST_F(RemovalE2e, EscWritesNothingAndTheNextOpeningIsEmpty) {
    openRemovalForm();
    tmux->sendLiteral("the tiger den");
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
    tmux->sendKeys({"F10"});
    backToMenuAndQuit();
    EXPECT_EQ(files(), std::vector<std::string>{"T0001252.ZVN"});
    EXPECT_EQ(readFile(dir / "T0001252.ZVN"), tigerDen(""));
}

}  // namespace
