/*
 * Runs a one-level menu: it stores items, draws them as bars in a window and turns commands from
 * the dispatcher into moves of the highlight or a final choice. Calls go in the order init,
 * addItem for each item, itemsDone, then process, which draws the window itself if it is not on
 * screen. Items are numbered from 1 throughout, with 0 for none, so item i is items_[i - 1].
 * Changes of the highlight while commands are read pass through move, which redraws the bars.
 */
#include "screen/menu.h"

#include <algorithm>
#include <new>

#include "screen/console.h"
#include "text/strings.h"

// Options and the error and help procedures survive a new init; items, window and highlight do
// not. On failure window_ stays empty, and draw and process then return without doing anything.
std::uint16_t Menu::init(Rect interior, const ColourScheme& colours, std::uint32_t windowOptions) {
    destroy();
    status_ = 0;
    try {
        window_.emplace(console_.screen(), interior, colours, windowOptions);
    } catch (const std::bad_alloc&) {
        status_ = statusNoMemory;
    }
    return status_;
}

// The first failure sticks: later calls return the same status and add nothing, so a caller can
// add all its items and check status once at the end.
std::uint16_t Menu::addItem(std::string text, int row, int selectPos, std::int32_t key,
                            std::string help) {
    if (status_ != 0) return status_;
    try {
        items_.push_back(MenuItem{std::move(text), row, selectPos, key, std::move(help)});
    } catch (const std::bad_alloc&) {
        status_ = statusNoMemory;
    }
    return status_;
}

// Until this is called highlighted_ is 0, so drawItems shows no highlighted bar and currentItemKey
// gives -1.
void Menu::itemsDone() {
    highlighted_ = items_.empty() ? 0 : 1;
}

void Menu::setHighlighted(int item) {
    if (item >= 1 && item <= static_cast<int>(items_.size())) move(item);
}

std::int32_t Menu::currentItemKey() const {
    if (highlighted_ < 1 || highlighted_ > static_cast<int>(items_.size())) return -1;
    return items_[highlighted_ - 1].key;
}

int Menu::selectChar(const MenuItem& item) {
    if (item.selectPos < 1 || item.selectPos > static_cast<int>(item.text.size())) return -1;
    // Upper case here lets findSelect compare directly, provided its caller passes an upper-case
    // character too. A selectPos of 2 in "Exit" gives 'X'.
    return upperCaseChar(static_cast<std::uint8_t>(item.text[item.selectPos - 1]));
}

void Menu::reportError(std::uint16_t code, const std::string& message) {
    if (error_) error_(originCode, code, message);
}

void Menu::draw() {
    if (!window_) return;
    try {
        window_->draw();
    } catch (const std::bad_alloc&) {
        reportError(statusNoMemory, "Insufficient memory");
        return;
    }
    console_.screen().showCursor(false);
    drawItems();
}

void Menu::drawItems() {
    if (!window_ || !window_->isOnScreen()) return;
    const int width = window_->interior().width();
    for (int i = 1; i <= static_cast<int>(items_.size()); ++i) {
        const MenuItem& item = items_[i - 1];
        // The leading blank puts the text in column 2 of the bar, which is why the select
        // character is written at selectPos + 1. Padding makes the bar span the interior, and the
        // cut keeps a long text inside it.
        const std::string bar = padRight(" " + item.text, width).substr(0, width);
        if (i == highlighted_) {
            window_->writeText(item.row, 1, bar, window_->attr(pairs::menuHighlight));
            continue;
        }
        window_->writeText(item.row, 1, bar, window_->attr(pairs::interior));
        if (selectChar(item) >= 0) {
            const std::string ch(1, item.text[item.selectPos - 1]);
            window_->writeText(item.row, item.selectPos + 1, ch,
                               window_->attr(pairs::menuSelectChar));
        }
    }
    // The hidden cursor on the highlighted item's text, for screen readers.
    if (highlighted_ >= 1) {
        const Rect& in = window_->interior();
        // Item rows count from 1 inside the interior, so row 1 is the screen row in.top. The
        // column is held to in.right for an interior one column wide.
        console_.screen().setCursor(in.top + items_[highlighted_ - 1].row - 1,
                                    std::min(in.left + 1, in.right));
    }
}

void Menu::move(int item) {
    if (item == highlighted_) return;
    // Set before drawing, since drawItems picks the highlighted bar from it. Off screen drawItems
    // does nothing, so the highlight can be set before the menu is drawn.
    highlighted_ = item;
    drawItems();
}

int Menu::findSelect(std::uint8_t ch) const {
    const int n = static_cast<int>(items_.size());
    for (int step = 1; step <= n; ++step) {
        // With 4 items and item 3 highlighted, the steps visit 4, 1, 2 and then 3. Typing the same
        // letter again therefore goes on to the next item that shares it.
        const int i = (highlighted_ - 1 + step) % n + 1;
        if (selectChar(items_[i - 1]) == ch) return i;
    }
    return 0;
}

int Menu::altSelectItem(Key key) const {
    if (!(options_ & moAltSelect) || items_.empty()) return 0;
    const char c = keys::altKeyChar(key);
    return c != 0 ? findSelect(static_cast<std::uint8_t>(c)) : 0;
}

int Menu::itemAt(int screenRow, int screenCol) const {
    if (!window_ || window_->hitTest(screenRow, screenCol).area != HitArea::Interior) return 0;
    // Only the row matters: a click anywhere across the interior hits the bar on that row. Rows
    // without an item give 0.
    const int row = screenRow - window_->interior().top + 1;
    for (int i = 1; i <= static_cast<int>(items_.size()); ++i)
        if (items_[i - 1].row == row) return i;
    return 0;
}

Command Menu::process() {
    lastCommand_ = cmdStart;
    if (!window_) return lastCommand_;
    if (!window_->isOnScreen()) draw();
    const int n = static_cast<int>(items_.size());
    bool done = false;
    while (!done) {
        KeyCommand kc = dispatcher_.readCommand();
        // Where the Meta key sets the eighth bit, Alt-R arrives as a character
        // ("ò" under UTF-8): one that stands for an Alt key choosing an item is
        // that Alt key.
        if (kc.metaAlt != 0 && altSelectItem(kc.metaAlt) != 0) {
            // This overrides whatever the table made of the character, but only when the Alt key
            // really chooses an item; otherwise the character is handled as typed.
            kc.command = cmdAltSelect;
            kc.key = kc.metaAlt;
        }
        // Moves first, so that the highlight already shows the chosen item when the caller asks
        // for highlighted or currentItemKey.
        auto choose = [&](int item) {
            move(item);
            lastCommand_ = cmdSelect;
            done = true;
        };
        switch (kc.command) {
            case cmdUp:
                // The test is <= 1 so that a highlight of 0, before itemsDone, also goes to the
                // last item.
                if (n > 0) move(highlighted_ <= 1 ? n : highlighted_ - 1);
                break;
            case cmdDown:
                if (n > 0) move(highlighted_ >= n ? 1 : highlighted_ + 1);
                break;
            case cmdHome:
                if (n > 0) move(1);
                break;
            case cmdEnd:
                if (n > 0) move(n);
                break;
            case cmdSelect:
            case cmdQuit:
            case cmdLinkLost:
                lastCommand_ = kc.command;
                done = true;
                break;
            case cmdChar:
                if ((options_ & moSelectChar) && n > 0) {
                    if (const int i = findSelect(upperCaseChar(keys::charOf(kc.key)))) {
                        if (options_ & moSelectChooses)
                            choose(i);
                        else
                            move(i);
                    }
                }
                break;
            case cmdHelp:
                dispatcher_.requestHelp(originCode, currentItemKey(), 0);
                break;
            case cmdMouseClick: {
                const KeyEvent& m = console_.lastMouse();
                if (const int i = itemAt(m.row, m.col)) {
                    // The first click on an item highlights it and a click on the highlighted one
                    // chooses it, so an item elsewhere takes two clicks.
                    if (i == highlighted_)
                        choose(i);
                    else
                        move(i);
                }
                break;
            }
            case cmdNone:
            case cmdAltSelect:
                // An Alt letter has no binding in the menu table, so translate returns it as
                // cmdNone with the key kept. Other unbound keys arrive here too, and altSelectItem
                // gives 0 for them.
                if (const int i = altSelectItem(kc.key)) choose(i);
                break;
            default:  // Left, Right and the rest: a one-level menu has no use for them
                break;
        }
        // lastReported_ is empty at first, so the help procedure is called after the first command
        // even if the highlight did not move. After that it is called only on a change, including
        // the one made by the choice that ends the loop.
        if (lastReported_ != highlighted_) {
            lastReported_ = highlighted_;
            if (itemHelp_)
                itemHelp_(highlighted_ >= 1 ? &items_[highlighted_ - 1] : nullptr, *this);
        }
    }
    return lastCommand_;
}

void Menu::erase() {
    if (window_) window_->erase();
}

void Menu::destroy() {
    items_.clear();
    window_.reset();
    highlighted_ = 0;
    // Empty, not 0, so that the next set of items is reported afresh even if its highlight has the
    // same number.
    lastReported_.reset();
}
