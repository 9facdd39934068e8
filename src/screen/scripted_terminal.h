#pragma once
// A terminal for tests: keys and clicks come from a queue the test fills,
// every presented screen is kept, beeps are counted. When the queue runs out
// while the program waits for a key, it throws with the screen in the message,
// so a test that forgot a key fails loudly instead of hanging. A test may
// also end the queue with a lost link, as the real terminal reports one.

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/terminal.h"
#include "screen/text_screen.h"

// Thrown by ScriptedTerminal::waitKey when no key is left.
class ScriptExhausted : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The PC key code of a typed character: letters, digits and punctuation with
// the scan codes of a US keyboard (space 0x3920, "+" 0x0D2B, "-" 0x0C2D);
// '\r' and '\n' give Enter, '\t' Tab, '\b' Backspace, 27 Esc, 1..26 Ctrl
// letters; bytes 128..255 come with scan code 0, as typed on the keypad.
Key keyForChar(std::uint8_t ch);

class ScriptedTerminal : public Terminal {
  public:
    explicit ScriptedTerminal(bool mouse = false, bool mono = false) : mouse_(mouse), mono_(mono) {}

    // Set before the Console is made: it reads monochrome() once.
    void setMousePresent(bool on) { mouse_ = on; }
    void setMonochrome(bool on) { mono_ = on; }

    // Queue input; each returns the terminal so calls chain.
    ScriptedTerminal& key(Key k);
    ScriptedTerminal& keys(std::initializer_list<Key> ks);
    ScriptedTerminal& type(std::string_view text);
    // A mouse button on a screen cell (rows and columns from 1).
    ScriptedTerminal& click(int row, int col, Key button = keys::mouseLeft);
    // Any key event as the terminal reads it.
    ScriptedTerminal& event(const KeyEvent& e);
    // The keys the bytes stand for, as the curses terminal decodes them (utf8:
    // under a UTF-8 locale); what is held at the end counts as timed out.
    ScriptedTerminal& bytes(std::string_view sent, bool utf8 = true);
    // The link goes here, as at an end of file: this wait and every later one
    // return keys::linkLost. A program that keeps waiting long after (a loop
    // that does not end on it) fails loudly too.
    ScriptedTerminal& loseLink();
    bool linkLost() const { return lost_; }
    std::size_t pending() const { return queue_.size(); }

    int beeps() const { return beeps_; }
    // Every presented screen, with its cursor, in order.
    const std::vector<TextScreen>& frames() const { return frames_; }
    const TextScreen& lastFrame() const;

    void present(const TextScreen& screen) override;
    KeyEvent waitKey() override;
    void beep() override { ++beeps_; }
    bool mousePresent() const override { return mouse_; }
    bool monochrome() const override { return mono_; }

  private:
    bool mouse_;
    bool mono_;
    std::deque<KeyEvent> queue_;
    std::vector<TextScreen> frames_;
    int beeps_ = 0;
    bool lost_ = false;
    int waitsSinceLost_ = 0;
};
