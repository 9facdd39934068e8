#pragma once
// A vertical menu in a framed window: items with select characters, keys and
// help texts, driven by a key dispatcher. The application fills in the items,
// the geometry and the colours.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen/commands.h"
#include "screen/key_dispatcher.h"
#include "screen/window.h"

class Console;
class Menu;

struct MenuItem {
    std::string text;
    int row;           // interior row of the item's bar
    int selectPos;     // position (from 1) of the select character in the text
    std::int32_t key;  // identifies the item to the caller
    std::string help;
};

// Error procedure: origin code, error code (by reference), message.
using MenuErrorProc =
    std::function<void(std::uint8_t origin, std::uint16_t& code, const std::string& message)>;
// Item-help procedure: the item to describe (none when the menu has no items).
using MenuItemHelpProc = std::function<void(const MenuItem* item, Menu& menu)>;

// Menu options.
constexpr std::uint32_t moSelectChar = 0x01;     // a typed select character finds its item
constexpr std::uint32_t moSelectChooses = 0x02;  // ... and chooses it at once
constexpr std::uint32_t moAltSelect = 0x04;      // Alt plus a select character chooses

// Pairs of the menu's scheme besides the window's own.
namespace pairs {
constexpr int menuHighlight = 20, menuSelectChar = 22;
}

class Menu {
  public:
    static constexpr std::uint8_t originCode = 2;

    Menu(Console& console, KeyDispatcher& dispatcher)
        : console_(console), dispatcher_(dispatcher) {}

    // Builds the window; 0, or 8 when something cannot be stored. Any earlier
    // contents are dropped.
    std::uint16_t init(Rect interior, const ColourScheme& colours, std::uint32_t windowOptions);
    // 0, or the first construction error.
    std::uint16_t status() const { return status_; }
    // The menu's window, for frame characters, header and shadow (after init).
    Window& window() { return *window_; }

    void menuOptionsOn(std::uint32_t bits) { options_ |= bits; }
    void menuOptionsOff(std::uint32_t bits) { options_ &= ~bits; }

    // Appends an item; returns the status (8 when it cannot be stored).
    std::uint16_t addItem(std::string text, int row, int selectPos, std::int32_t key,
                          std::string help);
    // Ends the item list: the first item becomes the highlighted one.
    void itemsDone();
    const std::vector<MenuItem>& items() const { return items_; }

    void setErrorProc(MenuErrorProc proc) { error_ = std::move(proc); }
    void setItemHelpProc(MenuItemHelpProc proc) { itemHelp_ = std::move(proc); }

    void draw();
    // Reads commands until one ends the menu (cmdSelect, cmdQuit or cmdLinkLost)
    // and returns it.
    Command process();
    Command lastCommand() const { return lastCommand_; }
    void erase();
    // Releases the items and the window; the object itself stays usable for init.
    void destroy();

    // The highlighted item, from 1; 0 when there is none.
    int highlighted() const { return highlighted_; }
    void setHighlighted(int item);
    // Key of the highlighted item, -1 when there is none.
    std::int32_t currentItemKey() const;
    // The upper-case select character of an item, or -1 when its position is outside the text.
    static int selectChar(const MenuItem& item);

  private:
    void drawItems();
    void reportError(std::uint16_t code, const std::string& message);
    // The first item after the highlighted one (wrapping, the highlighted one last)
    // whose select character is ch; 0 when none.
    int findSelect(std::uint8_t ch) const;
    // The item an Alt key chooses (with moAltSelect on), or 0.
    int altSelectItem(Key key) const;
    // The item whose bar holds a screen cell; 0 when none.
    int itemAt(int screenRow, int screenCol) const;
    void move(int item);

    Console& console_;
    KeyDispatcher& dispatcher_;
    std::optional<Window> window_;
    std::vector<MenuItem> items_;
    std::uint32_t options_ = 0;
    std::uint16_t status_ = 0;
    int highlighted_ = 0;
    std::optional<int> lastReported_;
    Command lastCommand_ = cmdNone;
    MenuErrorProc error_;
    MenuItemHelpProc itemHelp_;
};
