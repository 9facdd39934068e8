/*
 * Runs a list whose item texts are never stored but asked from the caller's procedure whenever
 * they are drawn or searched. init() must come first: it fixes the grid of columns_ by rows_ that
 * all the item arithmetic rests on. process() then reads commands, lets a movement function or a
 * click work out the target item, and passes it to move(), which alone changes the highlight after
 * init() and brings scrolling, drawing and scroll bars into line with it. Without a window count_
 * is 0, and that keeps move() from touching a window that is not there.
 */
#include "screen/pick_list.h"

#include <algorithm>
#include <new>

#include "screen/console.h"
#include "text/strings.h"

namespace {

constexpr std::int64_t barHigh = 2147483647;

// The text as compared with an item: blanks around it trimmed, upper case.
std::string comparable(const std::string& text) {
    // Only the copy is changed; the item's own text keeps its blanks and case for drawing.
    std::string out = trimBlanks(text);
    for (char& c : out) c = static_cast<char>(upperCaseChar(static_cast<std::uint8_t>(c)));
    return out;
}

// Position 0..steps of a value on a bar's range, and back. Towards the range
// the value is rounded down: the sliders of the short lists stand where that
// puts them (the mailer list's second item on the track's first cell).
std::int64_t scaleTo(const ScrollBar& bar, int position, int steps) {
    return bar.low + scaleSteps(position, steps, bar.high - bar.low, Rounding::Down);
}
int scaleFrom(const ScrollBar& bar, std::int64_t value, int steps) {
    if (steps <= 0 || bar.high <= bar.low) return 0;
    const std::int64_t v = std::clamp(value, bar.low, bar.high) - bar.low;
    // Rounding to the nearest undoes the rounding down in scaleTo. With 5 items (4 steps) position
    // 1 is stored as 536870911, slightly under a quarter of the range; rounding down again would
    // turn it into position 0.
    return static_cast<int>(scaleSteps(v, bar.high - bar.low, steps, Rounding::Nearest));
}

}  // namespace

std::uint16_t PickList::init(Rect interior, const ColourScheme& colours,
                             std::uint32_t windowOptions, int itemWidth, int itemCount,
                             ItemTextProc itemText) {
    // Dropping the old list first means a failure below leaves an empty list, with count_ and
    // highlighted_ at 0, and not a mix of old and new.
    destroy();
    status_ = 0;
    try {
        window_.emplace(console_.screen(), interior, colours, windowOptions);
        itemText_ = std::move(itemText);
    } catch (const std::bad_alloc&) {
        window_.reset();
        status_ = statusNoMemory;
        return status_;
    }
    count_ = std::max(itemCount, 0);
    itemWidth_ = std::clamp(itemWidth, 1, interior.width());
    columns_ = std::max(interior.width() / itemWidth_, 1);
    // Rounded up so that the last column may be short: 10 items in 3 columns give 4 rows, holding
    // 1-4, 5-8 and 9-10. At least 1 even for an empty list, because columnOf() and rowOf() divide
    // by it.
    rows_ = std::max((count_ + columns_ - 1) / columns_, 1);
    if (rows_ < interior.height()) window_->setBottom(interior.top + rows_ - 1);
    topRow_ = 0;
    highlighted_ = count_ > 0 ? 1 : 0;
    return status_;
}

void PickList::setHeader(std::string text) {
    if (window_) window_->setHeader(std::move(text), window_->colours()[pairs::header]);
}

void PickList::addShadow() {
    if (window_) window_->addShadow();
}

void PickList::addScrollBars(bool bottomToo) {
    // Needs init() before it; the bars belong to the window and go with it.
    if (!window_ || !console_.mousePresent()) return;
    window_->addScrollBar(BarSide::Right, 0, barHigh);
    if (bottomToo) window_->addScrollBar(BarSide::Bottom, 0, barHigh);
    showScrollPosition();
}

std::string PickList::itemText(int item) {
    std::string text;
    std::uint8_t type = 0;
    // The procedure takes a 16-bit item number, so a larger one is refused here and not wrapped
    // round to another item.
    if (itemText_ && item >= 1 && item <= 0xFFFF)
        itemText_(static_cast<std::uint16_t>(item), 0, type, text, *this);
    return text;
}

int PickList::itemMatching(const std::string& text) {
    const std::string wanted = comparable(text);
    if (wanted.empty()) return 0;
    for (int item = 1; item <= count_; ++item)
        if (comparable(itemText(item)) == wanted) return item;
    return 0;
}

void PickList::setHighlighted(int item) {
    if (item >= 1 && item <= count_) move(item);
}

// Moves. Each returns the item to highlight; the rules follow the columns, so
// a move off one end of a column or row carries on in the next.

int PickList::up() const {
    return highlighted_ <= 1 ? count_ : highlighted_ - 1;
}

int PickList::down() const {
    return highlighted_ >= count_ ? 1 : highlighted_ + 1;
}

int PickList::left() const {
    const int col = columnOf(highlighted_), row = rowOf(highlighted_);
    if (col > 1) return highlighted_ - rows_;
    // Item 1 has no row above it, so it wraps to the last item.
    if (row == 1) return count_;
    // The right-most item of the row above.
    int item = row - 1;
    while (item + rows_ <= count_) item += rows_;
    // With 10 items in 4 rows, left from item 4 starts at 3 and steps to 7; 11 would be past the
    // end, so 7 is the answer.
    return item;
}

int PickList::right() const {
    if (highlighted_ + rows_ <= count_) return highlighted_ + rows_;
    const int row = rowOf(highlighted_);
    // Reached when no item stands to the right, also beside a short last column: with 10 items in
    // 4 rows, right from 7 gives 4, the start of the next row.
    if (row < rows_ && row + 1 <= count_) return row + 1;
    return 1;
}

int PickList::pageUp() const {
    const int top = (columnOf(highlighted_) - 1) * rows_ + 1;
    // Already at the top of its column, the highlight goes on to the bottom of the previous one.
    return highlighted_ != top ? top : up();
}

int PickList::pageDown() const {
    const int bottom = std::min(columnOf(highlighted_) * rows_, count_);
    return highlighted_ != bottom ? bottom : down();
}

int PickList::firstLetter(std::uint8_t ch) {
    const std::uint8_t wanted = upperCaseChar(ch);
    for (int step = 1; step <= count_; ++step) {
        // Starts just after the highlight and wraps, reaching the highlighted item last. With 5
        // items and item 3 highlighted the order is 4, 5, 1, 2, 3.
        const int item = (highlighted_ - 1 + step) % count_ + 1;
        const std::string text = itemText(item);
        if (!text.empty() && upperCaseChar(static_cast<std::uint8_t>(text[0])) == wanted)
            return item;
    }
    return highlighted_;
}

int PickList::itemAt(int screenRow, int screenCol) const {
    const Rect& in = window_->interior();
    const int column = (screenCol - in.left) / itemWidth_ + 1;
    const int row = topRow_ + screenRow - in.top + 1;
    if (column > columns_ || row > rows_) return 0;
    const int item = (column - 1) * rows_ + row;
    // The cells below a short last column are blank and belong to no item.
    return item <= count_ ? item : 0;
}

bool PickList::click(int screenRow, int screenCol) {
    const Hit hit = window_->hitTest(screenRow, screenCol);
    const bool right = hit.bar == BarSide::Right;
    switch (hit.area) {
        case HitArea::Interior:
            if (const int item = itemAt(screenRow, screenCol)) {
                // A click on the item already highlighted chooses it; a click elsewhere only moves
                // the highlight, so choosing another item takes two clicks.
                if (item == highlighted_) return true;
                move(item);
            }
            break;
        case HitArea::ArrowLow:
            move(right ? up() : left());
            break;
        case HitArea::ArrowHigh:
            move(right ? down() : this->right());
            break;
        case HitArea::Track:
            if (right) {
                move(scaleFrom(*window_->scrollBar(BarSide::Right), hit.value, count_ - 1) + 1);
            } else {
                const int column =
                    scaleFrom(*window_->scrollBar(BarSide::Bottom), hit.value, usedColumns() - 1) +
                    1;
                // Keeps the row while changing column; in a short last column this lands on the
                // last item.
                move(std::min((column - 1) * rows_ + rowOf(highlighted_), count_));
            }
            break;
        default:
            break;
    }
    return false;
}

void PickList::move(int item) {
    if (item < 1 || item > count_ || item == highlighted_) return;
    highlighted_ = item;
    // Keep the highlighted row in view when more rows exist than fit.
    const int height = window_->interior().height();
    const int row = rowOf(item);
    if (row <= topRow_) topRow_ = row - 1;
    // Scrolls just far enough: row 12 in a window 10 high sets topRow_ to 2, showing rows 3 to 12.
    if (row > topRow_ + height) topRow_ = row - height;
    drawItems();
    showScrollPosition();
}

void PickList::showScrollPosition() {
    if (!window_ || count_ == 0) return;
    if (ScrollBar* bar = window_->scrollBar(BarSide::Right))
        window_->setScrollValue(BarSide::Right, scaleTo(*bar, highlighted_ - 1, count_ - 1));
    // Uses the columns that hold items, not columns_: 4 items in 3 columns fill only 2 of them,
    // and the slider should still reach the end.
    if (ScrollBar* bar = window_->scrollBar(BarSide::Bottom))
        window_->setScrollValue(BarSide::Bottom,
                                scaleTo(*bar, columnOf(highlighted_) - 1, usedColumns() - 1));
}

void PickList::drawCell(int item, int visibleRow, int column) {
    const int col = (column - 1) * itemWidth_ + 1;
    if (item < 1 || item > count_) {
        window_->writeText(visibleRow, col, std::string(itemWidth_, ' '),
                           window_->attr(pairs::interior));
        return;
    }
    // One blank leads the text and the cell is cut to itemWidth_, so a width of 10 shows 9
    // characters.
    const std::string cell = padRight(" " + itemText(item), itemWidth_).substr(0, itemWidth_);
    const int pair = item == highlighted_ ? pairs::listHighlight : pairs::interior;
    window_->writeText(visibleRow, col, cell, window_->attr(pair));
}

void PickList::drawItems() {
    // Lets setHighlighted() work before the list is drawn: the state changes and draw() shows it
    // later.
    if (!window_ || !window_->isOnScreen()) return;
    const int height = window_->interior().height();
    for (int visible = 1; visible <= height; ++visible) {
        const int row = topRow_ + visible;
        for (int column = 1; column <= columns_; ++column)
            drawCell(row <= rows_ ? (column - 1) * rows_ + row : 0, visible, column);
    }
    // The hidden cursor on the highlighted item's text, for screen readers.
    if (highlighted_ >= 1) {
        const Rect& in = window_->interior();
        const int cell = in.left + (columnOf(highlighted_) - 1) * itemWidth_;
        console_.screen().setCursor(in.top + rowOf(highlighted_) - topRow_ - 1,
                                    std::min(cell + 1, cell + itemWidth_ - 1));
    }
}

void PickList::draw() {
    if (!window_) return;
    window_->draw();
    console_.screen().showCursor(false);
    drawItems();
}

Command PickList::process() {
    lastCommand_ = cmdStart;
    if (!window_) return lastCommand_;
    if (!window_->isOnScreen()) draw();
    for (;;) {
        const KeyCommand kc = dispatcher_.readCommand();
        if (kc.command == cmdSelect || kc.command == cmdQuit || kc.command == cmdLinkLost) {
            lastCommand_ = kc.command;
            return lastCommand_;
        }
        // In an empty list only the three ending commands count, so cmdSelect can come back with
        // highlighted() at 0.
        if (count_ == 0) continue;
        switch (kc.command) {
            case cmdUp:
                move(up());
                break;
            case cmdDown:
                move(down());
                break;
            case cmdLeft:
                move(left());
                break;
            case cmdRight:
                move(right());
                break;
            case cmdPageUp:
                move(pageUp());
                break;
            case cmdPageDown:
                move(pageDown());
                break;
            case cmdHome:
                move(1);
                break;
            case cmdEnd:
                move(count_);
                break;
            case cmdChar:
                if (options_ & ploFirstLetter) move(firstLetter(keys::charOf(kc.key)));
                break;
            case cmdHelp:
                dispatcher_.requestHelp(originCode, highlighted_, 0);
                break;
            case cmdMouseClick: {
                const KeyEvent& m = console_.lastMouse();
                if (click(m.row, m.col)) {
                    lastCommand_ = cmdSelect;
                    return lastCommand_;
                }
                break;
            }
            default:
                break;  // cmdListNothing, cmdNone
        }
    }
}

void PickList::erase() {
    if (window_) window_->erase();
}

void PickList::destroy() {
    window_.reset();
    // Lets go of whatever the caller's procedure captured. The list options stay set for the next
    // init().
    itemText_ = nullptr;
    count_ = 0;
    highlighted_ = 0;
    topRow_ = 0;
}
