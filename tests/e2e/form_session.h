#pragma once
// What the form tests in a real terminal share: the program in tmux in a
// fresh working directory of its own, started at the menu, and the files it
// saves there read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_lines.h"
#include "tmux_driver.h"

namespace forme2e {

namespace fs = std::filesystem;

// Today as the application file writes it.
inline std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    (void)std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using filelines::fileOf;
using filelines::lastYearLines;
using filelines::openingApplication;
using filelines::openingRemoval;
using filelines::with;

// The program has ended with exit code 0. Now and then tmux marks the pane
// dead without ever collecting the exit status; the end itself still counts.
inline void expectEnded(const TmuxSession& tmux) {
    const std::optional<int> code = tmux.waitForExit(std::chrono::seconds(3));
    if (code)
        EXPECT_EQ(*code, 0) << tmux.screen();
    else
        EXPECT_TRUE(tmux.exited()) << tmux.screen();
}

// The program in a fresh working directory of its own, at the menu.
class FormSession : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        std::string pattern = (fs::temp_directory_path() / "brelta-form-XXXXXX").string();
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

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir;
    std::unique_ptr<TmuxSession> tmux;
};

}  // namespace forme2e
