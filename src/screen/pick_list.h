#pragma once
// A pick list: items laid out in columns of a framed window, filled column by
// column, one of them highlighted; keys and clicks move the highlight, a typed
// character finds the next item starting with it, Enter or Esc end the list.
// The application gives the geometry, the colours and a procedure that tells
// an item's text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "screen/commands.h"
#include "screen/key_dispatcher.h"
#include "screen/window.h"

class Console;
class PickList;

// Item-text procedure: item number (from 1), mode, item type (by reference),
// text (by reference: set for a known item, left alone otherwise), the list.
using ItemTextProc = std::function<void(std::uint16_t item, std::uint8_t mode,
                                        std::uint8_t& itemType, std::string& text, PickList& list)>;

// List options.
constexpr std::uint32_t ploFirstLetter = 0x01;  // a typed character finds the next item with it

namespace pairs {
constexpr int listHighlight = 20;
}

class PickList {
  public:
    static constexpr std::uint8_t originCode = 3;

    PickList(Console& console, KeyDispatcher& dispatcher)
        : console_(console), dispatcher_(dispatcher) {}

    // Builds the window and lays out the items: columns = interior width div item
    // width, rows = item count over the columns rounded up; the bottom is raised
    // when fewer rows are needed. Item 1 is highlighted. 0, or 8 when something
    // cannot be stored.
    std::uint16_t init(Rect interior, const ColourScheme& colours, std::uint32_t windowOptions,
                       int itemWidth, int itemCount, ItemTextProc itemText);
    std::uint16_t status() const { return status_; }
    Window& window() { return *window_; }

    // Header centred on the top border in pair 3.
    void setHeader(std::string text);
    void addShadow();
    // Scroll bars over 0..2147483647 on the right side (and the bottom when asked);
    // only when a mouse is present, since they are of use only to it.
    void addScrollBars(bool bottomToo);

    void listOptionsOn(std::uint32_t bits) { options_ |= bits; }
    void listOptionsOff(std::uint32_t bits) { options_ &= ~bits; }

    int itemCount() const { return count_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // An item's text as the item-text procedure gives it ("" for an unknown item).
    std::string itemText(int item);
    // The first item whose text is `text`, blanks around either trimmed and
    // case ignored; 0 when none is (an empty text matches no item).
    int itemMatching(const std::string& text);

    void draw();
    // Reads commands until one ends the list (cmdSelect, cmdQuit or cmdLinkLost)
    // and returns it.
    Command process();
    Command lastCommand() const { return lastCommand_; }
    void erase();
    // Releases the window; the object itself stays usable for init.
    void destroy();

    // The highlighted item, from 1; 0 in an empty list.
    int highlighted() const { return highlighted_; }
    void setHighlighted(int item);

  private:
    int columnOf(int item) const { return (item - 1) / rows_ + 1; }
    int rowOf(int item) const { return (item - 1) % rows_ + 1; }
    // Columns that hold at least one item.
    int usedColumns() const { return count_ == 0 ? 0 : columnOf(count_); }

    int up() const;
    int down() const;
    int left() const;
    int right() const;
    int pageUp() const;
    int pageDown() const;
    int firstLetter(std::uint8_t ch);
    // The item a click on the screen cell stands for, or 0.
    int itemAt(int screenRow, int screenCol) const;
    // What a left click does: highlight, choose (true), or nothing.
    bool click(int screenRow, int screenCol);

    void move(int item);
    void drawItems();
    void drawCell(int item, int visibleRow, int column);
    void showScrollPosition();

    Console& console_;
    KeyDispatcher& dispatcher_;
    std::optional<Window> window_;
    ItemTextProc itemText_;
    std::uint32_t options_ = 0;
    std::uint16_t status_ = 0;
    int count_ = 0, itemWidth_ = 1, columns_ = 1, rows_ = 1;
    int topRow_ = 0;  // rows scrolled off the top when more rows exist than fit
    int highlighted_ = 0;
    Command lastCommand_ = cmdNone;
};
