#pragma once
// The platform as the program sees it: the text screen and the terminal that
// presents it, plus the last mouse click. One object, owned by the
// application, passed to whatever draws or reads keys.

#include <functional>
#include <utility>

#include "screen/terminal.h"
#include "screen/text_screen.h"

class Console {
  public:
    explicit Console(Terminal& terminal) : terminal_(terminal) {
        screen_.setMonochrome(terminal.monochrome());
    }

    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }
    Terminal& terminal() { return terminal_; }
    bool mousePresent() const { return terminal_.mousePresent(); }

    // Shows the screen now, with no key to wait for (the last screen before
    // the program ends).
    void present() { terminal_.presentLast(screen_); }

    // Presents the screen, then waits for a key. Mouse buttons are
    // remembered with their cell.
    KeyEvent readKey() {
        terminal_.present(screen_);
        KeyEvent e = terminal_.waitKey();
        if (keys::isMouse(e.key)) lastMouse_ = e;
        if (afterNextKey_) std::exchange(afterNextKey_, nullptr)();
        return e;
    }
    // Runs once, right after the next key has been read and before it is
    // acted on (a message on the status line is cleared this way).
    void afterNextKey(std::function<void()> action) { afterNextKey_ = std::move(action); }
    // The last mouse button read, with its screen cell.
    const KeyEvent& lastMouse() const { return lastMouse_; }

    // The beep: a 700 Hz tone for 100 ms on the PC; the terminal bell here.
    void beep() { terminal_.beep(); }
    void tone(int /*hz*/, int /*ms*/) { terminal_.beep(); }

    // Mouse cursor: the terminal's own pointer serves, so these do nothing.
    void showMouse() {}
    void hideMouse() {}

  private:
    Terminal& terminal_;
    TextScreen screen_;
    KeyEvent lastMouse_{};
    std::function<void()> afterNextKey_;
};
