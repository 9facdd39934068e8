#pragma once
// What the program needs of a terminal: present the virtual screen, wait for
// the next key, beep. Two implementations: the curses terminal and the
// scripted terminal of the tests.

#include <cstdint>

#include "screen/keys.h"

class TextScreen;

// One key, or a mouse button with the screen cell it was pressed on
// (rows and columns from 1; 0 for keys).
struct KeyEvent {
    Key key = 0;
    int row = 0;
    int col = 0;
    // For a character U+00A0 to U+00FF, the Alt key it stands for where the
    // terminal's Meta key sets the eighth bit (xterm sends Alt-R as U+00F2
    // under UTF-8); 0 otherwise. Only the menu takes it as that Alt key.
    Key metaAlt = 0;
};

class Terminal {
  public:
    virtual ~Terminal() = default;
    // Shows the screen (only what changed goes out) and its cursor.
    virtual void present(const TextScreen& screen) = 0;
    // The last screen before the terminal is given back: where leaving shows
    // at once what the terminal showed before (an alternate screen), it need
    // not be sent at all.
    virtual void presentLast(const TextScreen& screen) { present(screen); }
    // Waits for the next key or mouse button.
    virtual KeyEvent waitKey() = 0;
    virtual void beep() = 0;
    // "A mouse driver is present": the terminal can report the mouse.
    virtual bool mousePresent() const = 0;
    // A display without colours, or NO_COLOR set.
    virtual bool monochrome() const = 0;
};
