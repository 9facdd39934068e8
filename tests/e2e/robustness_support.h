#pragma once
// What the robustness tests share: the program run in tmux by a small shell
// in a scratch directory of its own, which records the tty settings before
// and after the program and its exit status in files (tmux does not always
// collect a pane's exit status, so the files are what the tests wait for);
// a way to tell that the program has read all it was sent and waits for
// more; and the layers of the program as the screen shows them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/tmux_driver.h"

namespace robustness {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& path);

// Waits until the file holds a whole line; what it holds by then.
std::string waitForLine(const fs::path& path, std::chrono::milliseconds timeout = 10s);

enum class Layer { Menu, Form, List, None };
const char* nameOf(Layer layer);
inline void PrintTo(Layer layer, std::ostream* os) {
    *os << nameOf(layer);
}

// The topmost layer the screen shows; None when the screen is not one the
// program draws (not drawn yet, half drawn, or gone).
Layer layerOf(const std::vector<std::string>& lines);

// The field's editable cells as the form shows them, trailing blanks
// trimmed; `label` as on the screen, colon included.
std::string fieldText(const std::vector<std::string>& lines, const std::string& label, int width);

// Each test has its own directory, tmux server and program.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program in an 80 x 25 pane and waits for the menu. `launch`
    // is the shell's command that runs it ("BRELTA" for its path), e.g. to
    // run it under a limit.
    void start(const std::string& launch = "BRELTA");

    TmuxSession& tmux() { return *tmux_; }
    fs::path file(const std::string& name) const { return dir_ / name; }
    // Files the program wrote (the shell's own three left out).
    std::vector<std::string> writtenFiles() const;

    // The program's process is there and has not ended.
    bool alive() const;
    // Waits until the program has read all its input and sleeps, so that
    // what it was sent has been acted on; false if it never does (busy or
    // stuck).
    bool waitUntilIdle(std::chrono::milliseconds timeout = 10s) const;
    // Waits until the screen shows the layer.
    bool waitForLayer(Layer layer, std::chrono::milliseconds timeout = 10s) const;
    Layer currentLayer() const { return layerOf(tmux_->capture()); }

    // Esc, then waits until the screen shows the expected layer.
    void escapeTo(Layer expected);
    // From whatever shows, Esc out of every layer down to the menu.
    void escapeToMenu();
    // From the menu: the full form, then the state list opened by moving down
    // from BBS NAME to STATE.
    void openForm();
    void openStateList();

    // The exit status as the shell recorded it, after it was written.
    std::string exitStatus(std::chrono::milliseconds timeout = 10s) const;

    // The pane's terminal modes that the program switches and must switch
    // back: alternate screen, mouse reporting, cursor visibility.
    std::string paneModes() const;

    // The program's process.
    int pid() const { return pid_; }

  private:
    int pid_ = -1;
    fs::path dir_;
    std::unique_ptr<TmuxSession> tmux_;
    int ttyFd_ = -1;
};

// The modes of a pane whose program has left: main screen, no mouse
// reporting, cursor shown.
inline const std::string modesAfterExit = "alternate=0 mouse=0 sgr=0 cursor=1";

}  // namespace robustness
