/*
 * Works out which field a form edits next and keeps the cursor and scroll bar in step with it. The
 * moves write only target_ and start from current_, so a form can still drop a move before
 * makeTargetCurrent() carries it out. Vertical moves first find a row and then let pickInRow()
 * choose within it by column. That column comes from the cursorColumn which the line editor stores
 * at each display. The indexing is unchecked, so moves that read the current field need a valid
 * current_.
 */
#include "forms/navigation.h"

#include <algorithm>

#include "forms/picture_field.h"
#include "screen/window.h"

FormField& Navigation::currentField() const {
    return *fields()[current_];
}

const FormField& Navigation::at(int index) const {
    return *fields()[index];
}

int Navigation::cursorColumn() const {
    const FormField& f = currentField();
    // Both values count from 1: a field at column 20 with its cursor in column 3 gives 22.
    return f.col + f.cursorColumn - 1;
}

void Navigation::prepareFields(Window* window) {
    screenOptions_ &= static_cast<std::uint8_t>(~soDrawn);
    for (const auto& f : fields()) f->state &= ~(fsFirstField | fsLastField);
    // An empty form keeps its old extents, as there is no first or last field to read.
    if (fields().empty()) return;
    firstRow_ = fields().front()->row;
    lastRow_ = fields().back()->row;
    // The bar's range is in field rows, which lets showScrollPosition() set a row and fieldAtRow()
    // take one back.
    if (window && window->scrollBar(BarSide::Right))
        window->setScrollRange(BarSide::Right, firstRow_, lastRow_);
}

void Navigation::setWrapping(std::uint8_t mode) {
    wrapMode_ = mode;
    firstRow_ = lastRow_ = 0;
}

void Navigation::nextField() {
    // Without wrapping, the last field targets itself, which dropTargetIfCurrent() then treats as
    // no move.
    target_ = current_ + 1 < count() ? current_ + 1 : wrapTo(0);
}

void Navigation::previousField() {
    target_ = current_ > 0 ? current_ - 1 : wrapTo(count() - 1);
}

void Navigation::firstField() {
    target_ = 0;
}

void Navigation::lastField() {
    // With no fields this is -1, the same as none.
    target_ = count() - 1;
}

void Navigation::pickInRow(int column) {
    // Needs a valid target_. For fields at columns 5, 20 and 40 and column 25, the one at 20 is
    // chosen.
    const int row = at(target_).row;
    while (target_ > 0 && at(target_ - 1).row == row) --target_;
    while (target_ + 1 < count() && at(target_ + 1).row == row && at(target_ + 1).col <= column)
        ++target_;
}

void Navigation::fieldAbove() {
    const int row = currentField().row;
    const int column = cursorColumn();
    target_ = current_;
    while (target_ >= 0 && at(target_).row >= row) --target_;
    if (target_ < 0) target_ = wrapTo(count() - 1);
    pickInRow(column);
}

void Navigation::fieldBelow() {
    const FormField& f = currentField();
    // A tall field covers several rows: from row 5 with height 3, the search looks for row 8 or
    // below.
    const int bottom = f.row + f.height - 1;
    const int column = cursorColumn();
    target_ = current_;
    while (target_ < count() && at(target_).row <= bottom) ++target_;
    if (target_ >= count()) target_ = wrapTo(0);
    pickInRow(column);
}

void Navigation::pageMove(int direction) {
    const int column = cursorColumn();
    target_ = direction < 0 ? 0 : count() - 1;
    pickInRow(column);
}

void Navigation::fieldAtRow(int row) {
    const FormField& f = currentField();
    if (row == f.row) {
        target_ = none;
        return;
    }
    int found = current_;
    // Searches from the current field towards the row, stopping at or beyond it. With fields on
    // rows 2, 5 and 9, row 6 leads from 2 to 9 but from 9 to 5.
    if (row > f.row) {
        do ++found;
        while (found < count() && at(found).row < row);
        if (found >= count()) found = count() - 1;
    } else {
        do --found;
        while (found >= 0 && at(found).row > row);
        if (found < 0) found = 0;
    }
    // At either end of the form the search can fall back to the row it came from.
    if (at(found).row == f.row) {
        target_ = none;
        return;
    }
    target_ = found;
    pickInRow(f.col);
}

PictureField* Navigation::fieldById(int id) const {
    return id >= 0 && id < count() ? fields()[id].get() : nullptr;
}

std::uint16_t Navigation::showField(const PictureField& field, Window& window) const {
    const Rect& in = window.interior();
    const int row = in.top + field.row - 1;
    const int col = in.left + field.col - 1;
    const int width = std::max<int>(field.width, 1);
    // Both corners must lie inside the window; a field of width 0 is tested as one column wide.
    if (!in.contains(row, col) || !in.contains(row + field.height - 1, col + width - 1))
        return errCannotShowField;
    const EditMask mask = buildEditMask(field);
    // An empty picture still has position 1 tested.
    const int last = std::max<int>(1, static_cast<int>(field.picture().size()));
    for (int p = 1; p <= last && p < static_cast<int>(mask.size()); ++p) {
        if (!mask[p]) continue;
        window.screen().setCursor(row, col + p - 1);
        showScrollPosition(window);
        return 0;
    }
    return errCannotShowField;
}

void Navigation::showScrollPosition(Window& window) const {
    if (current_ == none || !window.scrollBar(BarSide::Right)) return;
    window.setScrollValue(BarSide::Right, currentField().row);
}

namespace {

bool promptContains(const FormField& f, int row, int col) {
    return f.promptLength > 0 && row == f.promptRow && col >= f.promptCol &&
           col < f.promptCol + f.promptLength;
}

bool areaContains(const FormField& f, int row, int col) {
    return row >= f.row && row < f.row + f.height && col >= f.col && col < f.col + f.width;
}

}  // namespace

ClickResult Navigation::classifyClick(Command command, Window& window, int screenRow,
                                      int screenCol) {
    if (command != cmdMouseClick || fields().empty()) return ClickResult::none;
    const Hit hit = window.hitTest(screenRow, screenCol);
    switch (hit.area) {
        case HitArea::Interior: {
            const Rect& in = window.interior();
            const int row = screenRow - in.top + 1;
            const int col = screenCol - in.left + 1;
            for (int i = 0; i < count(); ++i) {
                const FormField& f = at(i);
                // The first match in list order wins, and a click on the prompt counts as one on
                // its field.
                if (!promptContains(f, row, col) && !areaContains(f, row, col)) continue;
                if (i == current_) {
                    target_ = none;
                    return ClickResult::onCurrentField;
                }
                target_ = i;
                return ClickResult::onOtherField;
            }
            // A click on empty space also drops an earlier target.
            target_ = none;
            return ClickResult::none;
        }
        case HitArea::ArrowLow:
        case HitArea::ArrowHigh:
            if (hit.bar == BarSide::Right && (screenOptions_ & soScrollToEnds))
                pageMove(hit.area == HitArea::ArrowLow ? -1 : +1);
            return ClickResult::none;
        case HitArea::Track:
            if (hit.bar == BarSide::Right) fieldAtRow(static_cast<int>(hit.value));
            return ClickResult::none;
        default:
            return ClickResult::none;
    }
}
