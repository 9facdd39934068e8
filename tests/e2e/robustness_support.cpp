#include "e2e/robustness_support.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace robustness {

namespace {

const std::string binary = BRELTA_BINARY;

// Names the shell writes beside the program's files.
const char* const shellFiles[] = {"before", "after", "status"};

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
    return s;
}

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The process state letter from /proc (R, S, D, Z, ...), or 0 when it is gone.
char processState(int pid) {
    const std::string stat = readProcFile(pid, "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return 0;
    return stat[close + 2];
}

}  // namespace

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string waitForLine(const fs::path& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string text = readFile(path);
        if (!text.empty() && text.back() == '\n') return text;
        if (std::chrono::steady_clock::now() > deadline) return text;
        std::this_thread::sleep_for(20ms);
    }
}

const char* nameOf(Layer layer) {
    switch (layer) {
        case Layer::Menu:
            return "menu";
        case Layer::Form:
            return "form";
        case Layer::List:
            return "list";
        case Layer::None:
            break;
    }
    return "none";
}

Layer layerOf(const std::vector<std::string>& lines) {
    std::string top = "┌", bottom = "└";
    for (int i = 0; i < 78; ++i) {
        top += "─";
        bottom += "─";
    }
    top += "┐";
    bottom += "┘";
    // Every screen of the program has the header box at the top.
    if (lines.size() != 25 || lines[0] != top ||
        lines[1].find("BRELTA v1.2") == std::string::npos || lines[2] != bottom) {
        return Layer::None;
    }
    // The status line shows under a form; the help line covers it under the menu.
    const bool statusLine = lines[24].rfind("ESC-EXIT F10-SAVE", 0) == 0;
    if (contains(lines, "╒═══ APP SELECTION ════╕")) return statusLine ? Layer::None : Layer::Menu;
    if (!statusLine) return Layer::None;
    for (const char* header : {"═ STATES ═", "╒ MAX BAUD ═", "╒═ MAILER ═"}) {
        if (contains(lines, header)) return Layer::List;
    }
    // The full form's last field or the removal form's.
    if (contains(lines, "HUB ADDRESS        :") || contains(lines, "CURRENT HUB        :"))
        return Layer::Form;
    return Layer::None;
}

std::string fieldText(const std::vector<std::string>& lines, const std::string& label, int width) {
    // The label ends in a colon; the picture starts with a blank.
    for (const std::string& line : lines) {
        const std::size_t at = line.find(label + " ");
        if (at != std::string::npos) return trimRight(line.substr(at + label.size() + 1, width));
    }
    return "<no field " + label + ">";
}

void ProgramTest::SetUp() {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    std::string pattern = (fs::temp_directory_path() / "brelta-robustness-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void ProgramTest::TearDown() {
    if (ttyFd_ >= 0) ::close(ttyFd_);
    ttyFd_ = -1;
    tmux_.reset();  // kills the server and with it anything still running
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

void ProgramTest::start(const std::string& launch) {
    TmuxOptions options;
    options.workingDirectory = dir_.string();
    // The shell stays after the program (cat waits until the pane goes) so
    // that the pane's modes can be read then. Should this test process die
    // before it could clean up, a watchdog removes the directory and ends the
    // tmux server (the pane knows it from $TMUX), which also ends the watchdog.
    const std::string watchdog =
        "(while kill -0 " + std::to_string(::getpid()) + "; do sleep 1; done; cd /; rm -rf " +
        TmuxSession::quote(dir_.string()) + "; tmux kill-server) < /dev/null > /dev/null 2>&1 & ";
    std::string command = launch;
    command.replace(command.find("BRELTA"), 6, TmuxSession::quote(binary));
    const std::string script = watchdog + "stty -g > before; " + command +
                               "; echo $? > status; stty -g > after; exec cat > /dev/null";
    tmux_ = std::make_unique<TmuxSession>("exec sh -c " + TmuxSession::quote(script), options);
    ASSERT_TRUE(waitForLayer(Layer::Menu)) << tmux_->screen();
    const std::optional<int> pid = tmux_->findProcess("brelta");
    ASSERT_TRUE(pid.has_value()) << "the program is not running";
    pid_ = *pid;
    const std::string tty =
        trimRight(tmux_->tmux({"display-message", "-p", "-t", tmux_->target(), "#{pane_tty}"}));
    ttyFd_ = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(ttyFd_, 0) << "cannot open " << tty;
}

std::vector<std::string> ProgramTest::writtenFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (std::find(std::begin(shellFiles), std::end(shellFiles), name) == std::end(shellFiles))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ProgramTest::alive() const {
    const char state = processState(pid_);
    return state != 0 && state != 'Z' && state != 'X' && !fs::exists(dir_ / "status");
}

bool ProgramTest::waitUntilIdle(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // tmux may take a moment to hand over what it was sent, so the program
    // has to be seen idle a few times in a row.
    int quiet = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        int unread = -1;
        if (::ioctl(ttyFd_, FIONREAD, &unread) != 0) return false;
        const char state = processState(pid_);
        if (state == 0 || state == 'Z' || state == 'X') return false;
        quiet = unread == 0 && state == 'S' ? quiet + 1 : 0;
        if (quiet >= 3) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

bool ProgramTest::waitForLayer(Layer layer, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (layerOf(tmux_->capture()) == layer) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

void ProgramTest::escapeTo(Layer expected) {
    tmux_->sendKeys({"Escape"});
    EXPECT_TRUE(waitForLayer(expected)) << "Esc did not lead to the " << nameOf(expected) << "\n"
                                        << tmux_->screen();
}

void ProgramTest::escapeToMenu() {
    switch (currentLayer()) {
        case Layer::List:
            escapeTo(Layer::Form);
            escapeTo(Layer::Menu);
            break;
        case Layer::Form:
            escapeTo(Layer::Menu);
            break;
        case Layer::Menu:
            break;
        case Layer::None:
            ADD_FAILURE() << "the screen shows no layer of the program\n" << tmux_->screen();
            break;
    }
}

void ProgramTest::openForm() {
    tmux_->sendKeys({"Home", "Enter"});
    ASSERT_TRUE(waitForLayer(Layer::Form)) << tmux_->screen();
    ASSERT_TRUE(tmux_->waitForText("HUB ADDRESS")) << tmux_->screen();
}

void ProgramTest::openStateList() {
    openForm();
    tmux_->sendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down"});
    ASSERT_TRUE(tmux_->waitForText("═ STATES ═")) << tmux_->screen();
    ASSERT_TRUE(waitForLayer(Layer::List)) << tmux_->screen();
}

std::string ProgramTest::exitStatus(std::chrono::milliseconds timeout) const {
    return waitForLine(dir_ / "status", timeout);
}

std::string ProgramTest::paneModes() const {
    const std::string modes =
        "alternate=#{alternate_on} mouse=#{mouse_standard_flag} sgr=#{mouse_sgr_flag} "
        "cursor=#{cursor_flag}";
    return trimRight(tmux_->tmux({"display-message", "-p", "-t", tmux_->target(), modes}));
}

}  // namespace robustness
