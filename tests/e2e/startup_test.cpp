// The built program in a real terminal: start-up screen, leaving with Esc,
// the terminal given back on SIGTERM, the menu by keys and mouse, and the
// command line and start-up checks before any terminal is touched.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string binary = BRELTA_BINARY;

std::string repeat(const std::string& glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory of the test's own, removed afterwards.
struct ScratchDir {
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "brelta-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// The shell writes what the test needs to know into files: tmux does not
// always collect the exit status of a pane's process, so the files are
// what the tests wait for.
std::string waitForLine(const fs::path& path,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string text = readFile(path);
        if (!text.empty() && text.back() == '\n') return text;
        if (std::chrono::steady_clock::now() > deadline) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The program run by a shell in the scratch directory; its exit status
// lands in the file "status".
std::string runThenRecordStatus(const std::string& before = "", const std::string& after = "") {
    return "exec sh -c " +
           TmuxSession::quote(before + TmuxSession::quote(binary) + "; echo $? > status" + after);
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the program without a terminal: in a session of its own, so with no
// controlling terminal either, standard input from /dev/null, the two
// outputs into files (standard output into `out` instead, when given).
Outcome runWithoutTerminal(const std::vector<std::string>& args, const char* out = nullptr) {
    ScratchDir dir;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out ? out : dir.file("out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, dir.file("err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    Outcome o;
    if (rc != 0) return o;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = readFile(dir.file("out"));
    o.err = readFile(dir.file("err"));
    return o;
}

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        options.workingDirectory = dir.path.string();
    }
    ScratchDir dir;
    TmuxOptions options;
};

TEST_F(Startup, ShowsTheMenuAndEscEndsWithZeroOnAClearScreen) {
    TmuxSession s(runThenRecordStatus(), options);
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();
    const std::vector<std::string> lines = s.capture();
    ASSERT_GE(lines.size(), 25u) << s.screen();

    const std::string shade = "░";
    EXPECT_EQ(lines[0], "┌" + repeat("─", 78) + "┐");
    EXPECT_NE(lines[1].find("BRELTA v1.2"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "└" + repeat("─", 78) + "┘");
    EXPECT_EQ(lines[3], repeat(shade, 80));
    const char* const menu[] = {
        "╒═══ APP SELECTION ════╕", "│                      │", "│   NEW APPLICATION    │",
        "│                      │", "│ UPDATED APPLICATION  │", "│                      │",
        "│ REMOVAL APPLICATION  │", "│                      │", "╘══════════════════════╛",
    };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(lines[9 + i], repeat(shade, 29) + menu[i] + repeat(shade, 27))
            << "row " << 10 + i;
    EXPECT_EQ(lines[18], repeat(shade, 80));
    EXPECT_EQ(lines[24], "") << "the help line is blank until the first key";

    s.sendKeys({"Down"});
    EXPECT_TRUE(s.waitForText("Update Application Already in Network")) << s.screen();

    s.sendKeys({"Escape"});
    EXPECT_EQ(waitForLine(dir.file("status")), "0\n") << s.screen();
    // tmux keeps the dead pane and says so on a line of its own.
    for (const std::string& line : s.capture()) {
        if (line.rfind("Pane is dead", 0) == 0) continue;
        EXPECT_EQ(line, "") << s.screen();
    }
}

TEST_F(Startup, KeysAndClicksWorkTheMenu) {
    TmuxSession s(runThenRecordStatus(), options);
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();

    // A click highlights REMOVAL APPLICATION, a second one on it opens its form.
    s.click(16, 40);
    ASSERT_TRUE(s.waitForText("Remove Yourself From Network")) << s.screen();
    s.click(16, 40);
    ASSERT_TRUE(s.waitForText("CURRENT HUB")) << s.screen();
    EXPECT_TRUE(s.waitForText("ESC-EXIT F10-SAVE")) << s.screen();

    s.sendKeys({"Escape"});
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();
    EXPECT_TRUE(s.waitForTextGone("CURRENT HUB")) << s.screen();

    // Alt-U and the space bar open the full form.
    for (const char* key : {"M-u", "Space"}) {
        s.sendKeys({key});
        ASSERT_TRUE(s.waitForText("HUB ADDRESS")) << key << "\n" << s.screen();
        s.sendKeys({"Escape"});
        ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();
        ASSERT_TRUE(s.waitForTextGone("HUB ADDRESS")) << s.screen();
    }

    // The right button leaves like Esc.
    s.click(1, 1, MouseButton::Right);
    EXPECT_EQ(waitForLine(dir.file("status")), "0\n") << s.screen();
}

// The hidden cursor stands on the highlighted item's text, for screen readers.
TEST_F(Startup, TheHiddenCursorFollowsTheHighlight) {
    TmuxSession s(runThenRecordStatus(), options);
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();
    // tmux counts from 0: row 12, column 32 is "31 11".
    auto cursorIs = [&s](const std::string& want) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string got;
        while (std::chrono::steady_clock::now() < deadline) {
            got = s.tmux({"display", "-p", "-t", s.target(), "#{cursor_x} #{cursor_y}"});
            if (got == want + "\n") return testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return testing::AssertionFailure() << "cursor at " << got;
    };
    EXPECT_TRUE(cursorIs("31 11"));
    s.sendKeys({"Down"});
    EXPECT_TRUE(cursorIs("31 13"));
    s.sendKeys({"Up", "Up"});
    EXPECT_TRUE(cursorIs("31 15"));
    EXPECT_EQ(s.tmux({"display", "-p", "-t", s.target(), "#{cursor_flag}"}), "0\n");

    // The state list, entered from the seventh field below BBS NAME.
    s.sendKeys({"Home", "Enter"});
    ASSERT_TRUE(s.waitForText("HUB ADDRESS")) << s.screen();
    for (int i = 0; i < 7; ++i) s.sendKeys({"Down"});
    ASSERT_TRUE(s.waitForText("STATES")) << s.screen();
    EXPECT_TRUE(cursorIs("2 7"));
    s.sendKeys({"Down"});
    EXPECT_TRUE(cursorIs("2 8"));
    s.sendKeys({"Right"});
    EXPECT_TRUE(cursorIs("21 8"));
    EXPECT_EQ(s.tmux({"display", "-p", "-t", s.target(), "#{cursor_flag}"}), "0\n");
}

// --no-mouse leaves the mouse to the terminal: no mouse mode is asked for, so
// the terminal's own selection works, and the state list has no scroll bars,
// as without a mouse.
TEST_F(Startup, NoMouseAsksNoMouseModeAndTheListsHaveNoScrollBars) {
    TmuxSession s(TmuxSession::execCommand(binary, {"--no-mouse"}), options);
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();
    EXPECT_EQ(s.tmux({"display", "-p", "-t", s.target(),
                      "#{mouse_any_flag} #{mouse_standard_flag} #{mouse_sgr_flag}"}),
              "0 0 0\n");

    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("HUB ADDRESS")) << s.screen();
    for (int i = 0; i < 7; ++i) s.sendKeys({"Down"});
    ASSERT_TRUE(s.waitForText("STATES")) << s.screen();
    const std::vector<std::string> lines = s.capture();
    ASSERT_GE(lines.size(), 22u);
    for (int row = 8; row <= 20; ++row)
        EXPECT_EQ(lines[row - 1].substr(lines[row - 1].size() - 3), "│") << s.screen();
    EXPECT_EQ(lines[20], "╘" + repeat("═", 78) + "╛") << s.screen();
}

// Inside GNU screen (which sets STY) an Esc would wait for the next key while
// the program asked for the mouse: the mouse is left to screen, and Esc ends
// the program at once.
TEST_F(Startup, InsideGnuScreenTheMouseIsLeftToItSoThatEscArrives) {
    options.environment.emplace_back("STY", "4242.pts-0.host");
    TmuxSession s(TmuxSession::execCommand(binary), options);
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();
    EXPECT_EQ(s.tmux({"display", "-p", "-t", s.target(),
                      "#{mouse_any_flag} #{mouse_standard_flag} #{mouse_sgr_flag}"}),
              "0 0 0\n");
    s.sendKeys({"Escape"});
    EXPECT_EQ(s.waitForExit(), std::optional<int>(0)) << s.screen();
}

// Both buttons together are help, which does nothing, whichever press comes
// first; the press that acts alone acts on its release.
TEST_F(Startup, BothButtonsTogetherDoNothingInEitherOrder) {
    TmuxSession s(runThenRecordStatus(), options);
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();
    s.sendKeys({"Down"});
    ASSERT_TRUE(s.waitForText("Update Application Already in Network")) << s.screen();
    // On the highlighted item: left first would open its form, right first leave.
    for (auto [first, second] : {std::pair{MouseButton::Left, MouseButton::Right},
                                 std::pair{MouseButton::Right, MouseButton::Left}}) {
        s.press(14, 40, first);
        s.press(14, 40, second);
        s.release(14, 40, first);
        s.release(14, 40, second);
    }
    // A key after them shows they were read: the menu still runs, no form opened.
    s.sendKeys({"Down"});
    ASSERT_TRUE(s.waitForText("Remove Yourself From Network")) << s.screen();
    EXPECT_EQ(s.screen().find("HUB ADDRESS"), std::string::npos) << s.screen();
    EXPECT_FALSE(s.exited());

    // Pairs whose releases never come do not swallow the clicks after them.
    for (auto [first, second] : {std::pair{MouseButton::Left, MouseButton::Right},
                                 std::pair{MouseButton::Right, MouseButton::Left}}) {
        s.press(14, 40, first);
        s.press(14, 40, second);
    }
    s.click(12, 40);
    ASSERT_TRUE(s.waitForText("First Time Application!")) << s.screen();
    EXPECT_FALSE(s.exited());

    // A held right button acts only when let go.
    s.press(1, 1, MouseButton::Right);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(s.exited());
    s.release(1, 1, MouseButton::Right);
    EXPECT_EQ(waitForLine(dir.file("status")), "0\n") << s.screen();
}

TEST_F(Startup, SigtermGivesTheTerminalBack) {
    TmuxSession s(runThenRecordStatus("stty -g > before; ", "; stty -g > after"), options);
    ASSERT_TRUE(s.waitForText("APP SELECTION")) << s.screen();

    const std::optional<int> pid = s.findProcess("brelta");
    ASSERT_TRUE(pid.has_value()) << "the program is not running";
    ASSERT_EQ(::kill(*pid, SIGTERM), 0);
    const std::string after = waitForLine(dir.file("after"));

    EXPECT_EQ(readFile(dir.file("status")), "143\n");
    const std::string before = readFile(dir.file("before"));
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
    EXPECT_EQ(s.screen().find("APP SELECTION"), std::string::npos) << s.screen();
}

TEST(StartupWithoutTerminal, IsRefusedWithExitOne) {
    const Outcome o = runWithoutTerminal({});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err,
              "brelta: no terminal: standard input or output is not one, and there is no "
              "controlling terminal\n");
    EXPECT_EQ(o.out, "");
}

TEST(StartupWithoutTerminal, CommandLine) {
    // The short forms answer exactly as the long ones.
    const Outcome help = runWithoutTerminal({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: brelta", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--no-mouse"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    // Plain ASCII, so a byte is a column: every line fits an 80-column terminal.
    std::istringstream helpLines(help.out);
    for (std::string line; std::getline(helpLines, line);) EXPECT_LE(line.size(), 80u) << line;
    const Outcome shortHelp = runWithoutTerminal({"-h"});
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, help.out);
    EXPECT_EQ(shortHelp.err, "");
    for (const char* arg : {"--version", "-V"}) {
        const Outcome o = runWithoutTerminal({arg});
        EXPECT_EQ(o.status, 0) << arg;
        EXPECT_TRUE(std::regex_match(o.out, std::regex("brelta [0-9]+\\.[0-9]+(\\.[0-9]+)?\n")))
            << o.out;
        EXPECT_EQ(o.err, "") << arg;
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                                 {"-v"},
                                                 {"-H"},
                                                 {"-hV"},
                                                 {"-"},
                                                 {"--help", "extra"},
                                                 {"-h", "extra"},
                                                 {"old.zvn", "new.zvn"},
                                                 {"old.zvn", "--help"},
                                                 {"old.zvn", "-h"},
                                                 {"--", "old.zvn", "new.zvn"},
                                                 {"--no-mouse", "--help"},
                                                 {"--no-mouse", "old.zvn", "new.zvn"}}) {
        const Outcome o = runWithoutTerminal(args);
        EXPECT_EQ(o.status, 2) << args[0];
        EXPECT_EQ(o.out, "") << args[0];
        EXPECT_NE(o.err.find("Usage: brelta [--no-mouse] [--] [FILE]\n"), std::string::npos)
            << o.err;
        // The last line says where to read more.
        const std::string tail = "\nTry 'brelta --help' for more information.\n";
        EXPECT_EQ(o.err.size() > tail.size() ? o.err.substr(o.err.size() - tail.size()) : o.err,
                  tail);
    }
    // An answer that cannot get out fails the run and says why.
    if (::access("/dev/full", W_OK) == 0) {
        for (const char* arg : {"--help", "-V"}) {
            const Outcome full = runWithoutTerminal({arg}, "/dev/full");
            EXPECT_EQ(full.status, 1) << arg;
            EXPECT_EQ(full.err,
                      "brelta: cannot write to standard output: No space left on device\n")
                << arg;
        }
    }
    // An argument's control bytes are shown, never sent to the terminal.
    const Outcome o = runWithoutTerminal({"x", "a\033]0;T\007b"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.rfind("brelta: unexpected argument 'a\\033]0;T\\007b'\n", 0), 0u) << o.err;
}

// The file is read and checked first: a file that cannot be used is
// refused in one line naming it, with or without a terminal.
TEST(StartupWithoutTerminal, AFileThatCannotBeUsedIsRefusedWithExitOne) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"/nonexistent/old.zvn"}, "brelta: /nonexistent/old.zvn: No such file or directory\n"},
        {{"/"}, "brelta: /: Is a directory\n"},
        {{"--", "--help"}, "brelta: --help: No such file or directory\n"},
        {{"--", "--no-mouse"}, "brelta: --no-mouse: No such file or directory\n"},
        {{"--no-mouse", "/", "--no-mouse"}, "brelta: /: Is a directory\n"},
        {{"/dev/null"}, "brelta: /dev/null: expected 9 or 21 lines, not 0\n"},
        // A name's control bytes are shown, never sent to the terminal.
        {{"a\033]0;T\007b"}, "brelta: a\\033]0;T\\007b: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = runWithoutTerminal(c.args);
        EXPECT_EQ(o.status, 1) << c.args.back();
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, "") << c.args.back();
    }
}

}  // namespace
