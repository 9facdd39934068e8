// The course of one visit: start, the command loop, the checks on leaving,
// and the steps the commands share.

#include "forms/line_editor.h"

#include <algorithm>

#include "forms/edit_request.h"
#include "screen/keyboard_state.h"

void editLine(PictureField& field, EditRequest& request) {
    LineEditor(field, request).run();
}

void LineEditor::run() {
    if (!start()) return;
    while (!done_) {
        if (numeric_) fixOnDecimalCrossing();
        previousCursor_ = cursor_;
        display(true);
        if (!pending_) readNext();
        pending_ = false;

        if (command_ == cmdPlus || command_ == cmdMinus || command_ == cmdKeyAsChar)
            command_ = keys::charOf(key_) != 0 ? cmdChar : cmdNone;
        frame_.filterReadOnly();
        if (command_ == cmdCtrlChar) readControlKey();
        if (firstKey_)
            firstKey_ = request_.firstKeyTest ? request_.firstKeyTest(command_, key_)
                                              : firstKeyIsCharacter(command_, key_);

        act();
        if (done_ && !field_.canLeave(command_)) done_ = false;
        if (done_) finishVisit();
    }
    end();
}

bool LineEditor::start() {
    if (has(foNumLock)) {
        savedNumLock_ = keyboard::numLock();
        keyboard::setNumLock(true);
    }
    if (request_.startMode != smKeep) field_.firstVisible = 0;

    const std::string& picture = field_.picture();
    mask_ = buildEditMask(field_);
    markNumberSigns(field_, mask_);
    // mask_ is indexed from 1, so its last usable position is size() - 1.
    length_ = std::min<int>(field_.maxLength(), static_cast<int>(mask_.size()) - 1);
    firstEditable_ = lastEditable_ = 0;
    for (int i = 1; i <= length_; ++i) {
        if (!mask_[i]) continue;
        if (firstEditable_ == 0) firstEditable_ = i;
        lastEditable_ = i;
    }
    numeric_ = setsRightJustify(picture);
    if (numeric_) {
        // Moves the first cursor position past the signs: with "$$,$$9.99" and position 1
        // editable, it goes from 1 to 6, the place of the first 9.
        firstEditable_ += static_cast<int>(std::count(picture.begin(), picture.end(), '$') +
                                           std::count(picture.begin(), picture.end(), ','));
        firstEditable_ = std::min(firstEditable_, lastEditable_);
        const std::size_t point = picture.find('.');
        // Counts from 1, with 0 for no decimal point: "999.99" gives 4.
        decimalPos_ = point == std::string::npos ? 0 : static_cast<int>(point) + 1;
    }

    text_ = frame_.original();
    if (static_cast<int>(text_.size()) < length_) text_.resize(length_, ' ');

    // Nothing can be typed into a picture of literals only.
    if (lastEditable_ == 0) {
        command_ = cmdNone;
        done_ = true;
        end();
        return false;
    }
    if (numeric_) loadNumber();
    // Taken after loadNumber(), so that its reformatting alone does not count as a change in
    // finishVisit().
    startText_ = text_;
    // Must precede placeCursor(), which reads lastNonBlank_ through toEnd().
    recount();
    placeCursor(request_.startMode);
    lastSeenCursor_ = cursor_;

    if (has(foForceInsert)) {
        savedInsertMode_ = request_.insertMode;
        request_.insertMode = has(foInsertOn) ? 1 : 0;
    }
    frame_.open();
    firstKey_ = true;
    pending_ = command_ != cmdNone;
    return true;
}

void LineEditor::placeCursor(StartMode mode) {
    const int width = field_.width;
    switch (mode) {
        case smHome:
        default:
            if (has(foCursorToEnd))
                toEnd();
            else
                home();
            break;
        case smLeft:
            if (width < lastEditable_) {
                cursor_ = width;
                if (cursor_ < firstEditable_)
                    cursor_ = firstEditable_;
                else
                    while (!editable(cursor_)) ++cursor_;
            } else {
                cursor_ = lastEditable_;
            }
            break;
        case smBackTab: {
            cursor_ = segmentStart(lastEditable_);
            bool filled = false;
            for (int i = cursor_; i <= lastEditable_; ++i) filled = filled || at(i) != ' ';
            // In a blank last segment the cursor stays at the start, since toEnd() could take it
            // back into an earlier segment.
            if (has(foCursorToEnd) && filled) toEnd();
            break;
        }
        case smWordLeft:
            cursor_ = lastEditable_;
            if (cursor_ != segmentStart(cursor_)) wordLeft();
            break;
        case smKeep:
            if (width == field_.maxLength()) {
                field_.firstVisible = 0;
                cursor_ = field_.cursorColumn;
            } else {
                // cursorColumn counts from 1 within the visible part: column 3 with 10 positions
                // scrolled off is position 13.
                cursor_ = field_.cursorColumn + field_.firstVisible;
            }
            break;
    }
}

void LineEditor::readNext() {
    frame_.nextCommandShowing(text_);
}

void LineEditor::readControlKey() {
    if (request_.ctrlAttr == request_.textAttr && has(foCtrlColour)) {
        command_ = cmdNone;  // a control character could not be told from text
        return;
    }
    request_.screen.setCursorShape(CursorShape::FullBlock);
    frame_.nextRawKeyShowing(text_);
    command_ = frame_.key == keys::linkLost ? cmdLinkLost : cmdChar;
    frame_.showInsertMode();
}

void LineEditor::finishVisit() {
    // Runs before the text is shown and offered, so both get the finished number. One found empty
    // is not filled with zeros.
    if (numeric_ && !numberIsEmpty()) {
        fixIntegerPart();
        fixDecimalPart();
        frame_.countsAsChange = text_ != startText_;
    }
    display(false);
    if (command_ == cmdQuit || request_.readOnly) return;

    // No value means the text was accepted; otherwise the visit goes on at the position given,
    // with 0 meaning none.
    const std::optional<int> bad = frame_.offer(text_);
    if (!bad) return;
    done_ = false;
    cursor_ = *bad != 0 ? *bad : previousCursor_;
    if (has(foClearOnFirstChar)) {
        firstKey_ = true;
        home();
    }
}

// The frame gives the rest back when the editor goes.
void LineEditor::end() {
    // lastEditable_ is 0 when start() gave up before saving the insert mode, so there is nothing
    // to put back.
    if (has(foForceInsert) && lastEditable_ != 0) request_.insertMode = savedInsertMode_;
    if (has(foNumLock)) keyboard::setNumLock(savedNumLock_);
}

void LineEditor::display(bool withCursor) {
    // Commands may leave the cursor outside the editable range for leaveCheck() to see; it is
    // pulled back here.
    cursor_ = std::clamp(cursor_, firstEditable_, lastEditable_);
    const int width = field_.width;
    int first = field_.firstVisible;
    // Scrolls no further than needed: with width 10 and first 0, position 11 makes first 1; with
    // first 5, position 4 makes it 3.
    if (cursor_ > first + width) first = cursor_ - width;
    if (cursor_ <= first) first = cursor_ - 1;
    first = std::max(first, 0);
    field_.firstVisible = static_cast<std::int16_t>(first);

    field_.drawText(request_.screen, text_, request_.row, request_.col, request_.textAttr,
                    request_.ctrlAttr, first, request_.passwordChar, mask_);
    if (withCursor) request_.screen.setCursor(request_.row, request_.col + cursor_ - 1 - first);
    field_.cursorColumn = static_cast<std::uint8_t>(cursor_ - first);
}

// A segment is a run of editable positions. If only position 3 of five is a literal,
// segmentStart(5) is 4 and segmentEnd(1) is 2.
int LineEditor::segmentStart(int pos) const {
    if (!editable(pos)) return pos;
    while (pos > firstEditable_ && editable(pos - 1)) --pos;
    return pos;
}

int LineEditor::segmentEnd(int pos) const {
    if (!editable(pos)) return pos;
    while (editable(pos + 1)) ++pos;
    return pos;
}

void LineEditor::advance() {
    ++cursor_;
    // Past the last position the cursor stays at lastEditable_ + 1, the sign leaveCheck() looks
    // for.
    if (cursor_ < lastEditable_)
        while (!editable(cursor_)) ++cursor_;
}

void LineEditor::recount() {
    lastNonBlank_ = lastEditable_;
    while (lastNonBlank_ > 0 && (!editable(lastNonBlank_) || at(lastNonBlank_) == ' '))
        --lastNonBlank_;
}

// Text moves left only within the segment: with a literal slash, deleting at position 1 turns
// "12/34" into "2 /34".
void LineEditor::deleteInSegment() {
    const int end = segmentEnd(cursor_);
    for (int i = cursor_; i < end; ++i) at(i) = at(i + 1);
    at(end) = ' ';
}

void LineEditor::leaveCheck() {
    if (done_) return;
    if (cursor_ < firstEditable_ && has(foExitAtStart)) {
        done_ = true;
    } else if (cursor_ > lastEditable_) {
        if (command_ == cmdChar) {
            if (has(foAutoAdvance)) {
                // The changed command tells the caller that typing filled the field.
                command_ = cmdAutoAdvance;
                done_ = true;
            }
        } else if (has(foExitAtEnd)) {
            done_ = true;
        }
    }
}

void LineEditor::clearOnFirstChar() {
    if (!firstKey_) return;
    firstKey_ = false;
    if (has(foClearOnFirstChar)) deleteLine();
}
