// What each command does to the working text and the cursor.

#include <algorithm>

#include "forms/line_editor.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"

namespace {

// Commands that end the visit as they come, leaving the next move to the form.
bool passesToForm(Command c) {
    switch (c) {
        case cmdUp:
        case cmdDown:
        case cmdPageUp:
        case cmdPageDown:
        case cmdFirstField:
        case cmdLastField:
        case cmdDone:
        case cmdAutoAdvance:
        case cmdExitForward:
        case cmdExitBackward:
        case cmdPlainExit1:
        case cmdPlainExit2:
        case cmdPlainExit3:
        case cmdAltSelect:
            return true;
        default:
            // Every command from cmdFirstApplication upwards also ends the visit.
            return c >= cmdFirstApplication;
    }
}

}  // namespace

// Setting done_ here is only a request to leave: run() still asks the field and may have the text
// refused. Commands are free to leave the cursor out of range, because display() clamps it before
// the next one.
void LineEditor::act() {
    switch (command_) {
        case cmdChar:
            typeChar();
            break;
        case cmdSelect:
            done_ = true;
            break;
        case cmdQuit:
            // The original text comes back first, so that the last display shows it; finishVisit()
            // does not offer the text after cmdQuit.
            restore();
            done_ = true;
            break;
        case cmdRestore:
            restore();
            break;
        case cmdMouseClick:
        case cmdMouseAt:
        case cmdMouseStay:
            click();
            break;
        case cmdHome:
            home();
            break;
        case cmdEnd:
            toEnd();
            break;
        case cmdLeft:
            left();
            break;
        case cmdRight:
            right();
            break;
        case cmdWordLeft:
            wordLeft();
            break;
        case cmdWordRight:
            wordRight();
            break;
        case cmdTab:
            tab();
            break;
        case cmdBackTab:
            backTab();
            break;
        case cmdBackspace:
            backspace();
            break;
        case cmdDeleteChar:
            deleteChar();
            break;
        case cmdDeleteToEnd:
            deleteToEnd();
            break;
        case cmdDeleteToStart:
            deleteToStart();
            break;
        case cmdDeleteLine:
            deleteLine();
            break;
        case cmdDeleteWord:
            deleteWord();
            break;
        case cmdInsertToggle:
            toggleInsert();
            break;
        case cmdHelp:
            frame_.requestHelp();
            break;
        case cmdNone:
            frame_.beepIfAsked();
            break;
        default:
            if (passesToForm(command_)) done_ = true;
            break;
    }
}

void LineEditor::typeChar() {
    std::uint8_t ch = keys::charOf(key_);
    // The decimal mark is not stored but jumps to the first decimal. The integer part is aligned
    // on the way, so on a cleared field the mark alone leaves a 0 before the point.
    if (decimalPos_ != 0 && ch == decimalMark) {
        clearOnFirstChar();
        fixIntegerPart();
        cursor_ = decimalPos_ + 1;
        return;
    }
    const std::string& picture = field_.picture();
    auto pictureAt = [&](int pos) -> std::uint8_t {
        return pos <= static_cast<int>(picture.size()) ? static_cast<std::uint8_t>(picture[pos - 1])
                                                       : 'X';
    };
    std::uint8_t pictureChar = pictureAt(cursor_);
    // Digits can stand on '$' and ',' positions, so the character is checked against the last
    // other picture character: the 9 in "$$,$$9".
    if (pictureChar == '$' || pictureChar == ',') {
        const std::size_t last = picture.find_last_not_of("$,");
        pictureChar = last == std::string::npos ? 'X' : static_cast<std::uint8_t>(picture[last]);
    }
    // The check comes before the clearing, so the old text must not serve as the preceding
    // character when it is about to go.
    const bool aboutToClear = firstKey_ && has(foClearOnFirstChar);
    const std::uint8_t previous = cursor_ == segmentStart(cursor_) || aboutToClear
                                      ? ' '
                                      : static_cast<std::uint8_t>(at(cursor_ - 1));
    if (!checkPictureChar(pictureChar, ch, previous, true)) {
        // A refused key also uses up the first-key state: the next good character edits the text
        // instead of clearing it.
        firstKey_ = false;
        frame_.beepIfAsked();
        return;
    }
    // Cleared only once the character is accepted; otherwise a refused key would wipe the field.
    clearOnFirstChar();
    if (request_.insertMode) {
        insertKey(ch);
    } else if (cursor_ <= lastEditable_) {
        at(cursor_) = static_cast<char>(ch);
        lastNonBlank_ = std::max(lastNonBlank_, cursor_);
        advance();
    }
    // After the last position is filled, advance() has left the cursor beyond it, and this may
    // turn the character into cmdAutoAdvance.
    leaveCheck();
}

void LineEditor::insertKey(std::uint8_t ch) {
    const int end = segmentEnd(cursor_);
    // A segment whose last position is taken counts as full. With foInsertPushes the insertion
    // goes ahead and that last character drops off.
    if (!has(foInsertPushes) && at(end) != ' ') {
        frame_.beepIfAsked();
        return;
    }
    if (editable(cursor_ + 1))
        for (int i = end; i > cursor_; --i) at(i) = at(i - 1);
    at(cursor_) = static_cast<char>(ch);
    recount();
    advance();
}

void LineEditor::restore() {
    text_ = frame_.original();
    if (static_cast<int>(text_.size()) < length_) text_.resize(length_, ' ');
    // toEnd() depends on this count, so it must be renewed for the restored text first.
    recount();
    if (has(foCursorToEnd))
        toEnd();
    else
        home();
}

void LineEditor::click() {
    if (has(foClickExits)) {
        done_ = true;
        return;
    }
    const KeyEvent& mouse = request_.dispatcher.console().lastMouse();
    // Only the visible columns of the field's row count as inside; a click elsewhere ends the
    // visit.
    if (mouse.row != request_.row || mouse.col < request_.col ||
        mouse.col >= request_.col + field_.width) {
        done_ = true;
        return;
    }
    if (command_ == cmdMouseStay) return;
    // Turns a screen column into a text position from 1: with the field at column 20 and 3
    // positions scrolled off, a click at 24 gives 8. A click on a literal then moves left to an
    // editable position.
    cursor_ = field_.firstVisible + (mouse.col - request_.col + 1);
    cursor_ = std::clamp(cursor_, firstEditable_, lastEditable_);
    while (!editable(cursor_)) --cursor_;
}

void LineEditor::home() {
    field_.firstVisible = 0;
    cursor_ = firstEditable_;
}

void LineEditor::toEnd() {
    // Goes just after the text, or onto the last position if the text reaches it. For blank text
    // the count is 0, so the search starts at position 1 and skips leading literals.
    cursor_ = std::min(lastNonBlank_ + 1, lastEditable_);
    while (!editable(cursor_)) ++cursor_;
}

void LineEditor::left() {
    if (cursor_ > firstEditable_) {
        --cursor_;
        while (cursor_ > 1 && !editable(cursor_)) --cursor_;
    } else if (has(foExitAtStart)) {
        // A position before the first editable one is what makes leaveCheck() end the visit.
        cursor_ = firstEditable_ - 1;
    }
    leaveCheck();
}

void LineEditor::right() {
    // At the last position, only a field that exits at its end and is not marked fsLastField lets
    // the cursor step beyond.
    if (cursor_ < lastEditable_ || (has(foExitAtEnd) && !(field_.state & fsLastField))) advance();
    leaveCheck();
}

void LineEditor::wordLeft() {
    if (cursor_ > firstEditable_) {
        --cursor_;
        while (cursor_ > firstEditable_ && !editable(cursor_)) --cursor_;
        // Blanks are skipped first, then the word, without leaving the segment: in "AB CD" the
        // cursor goes from 5 to 4, and from 4 to 1.
        const int start = segmentStart(cursor_);
        while (cursor_ > start && (at(cursor_) == ' ' || cursor_ > lastNonBlank_)) --cursor_;
        while (cursor_ > start && at(cursor_ - 1) != ' ') --cursor_;
    } else if (has(foExitAtStart)) {
        cursor_ = 0;
        leaveCheck();
    }
}

void LineEditor::wordRight() {
    if (cursor_ < lastNonBlank_) {
        const int end = segmentEnd(cursor_);
        ++cursor_;
        while (cursor_ <= end && at(cursor_) != ' ') ++cursor_;
        while (cursor_ <= end && at(cursor_) == ' ') ++cursor_;
        // If only trailing blanks followed, the skip has run off the last position, and the cursor
        // returns to just after the text.
        if (cursor_ < lastEditable_)
            while (!editable(cursor_)) ++cursor_;
        else
            cursor_ = lastNonBlank_ + 1;
    } else {
        // With no more text ahead, the next segment is the goal. Beyond the last one the visit
        // ends under foExitAtEnd; otherwise display() brings the cursor back.
        cursor_ = segmentEnd(cursor_) + 1;
        if (cursor_ > lastEditable_) {
            if (has(foExitAtEnd)) leaveCheck();
        } else {
            while (!editable(cursor_)) ++cursor_;
        }
    }
}

void LineEditor::tab() {
    const int end = segmentEnd(cursor_);
    if (end >= lastEditable_) {
        cursor_ = end;
        // If the field may not be left, the cursor simply rests at the end of the last segment.
        done_ = field_.canLeave(cmdTab);
    } else {
        cursor_ = end + 1;
        while (!editable(cursor_)) ++cursor_;
    }
}

void LineEditor::backTab() {
    const int start = segmentStart(cursor_);
    if (start <= firstEditable_) {
        cursor_ = start;
        done_ = true;
    } else {
        // Steps back over the literals to the end of the segment before, then to its start.
        int pos = start - 1;
        while (pos > firstEditable_ && !editable(pos)) --pos;
        cursor_ = segmentStart(pos);
    }
}

void LineEditor::backspace() {
    if (cursor_ <= firstEditable_) return;
    // Literals are stepped over, so at the start of a segment this deletes the last position of
    // the segment before.
    --cursor_;
    while (cursor_ > firstEditable_ && !editable(cursor_)) --cursor_;
    deleteInSegment();
    // Keeping the count true here keeps End and the deletions honest afterwards.
    recount();
    // Once the rest of the text fits, scrolls back by one to uncover text on the left: with 5
    // scrolled off and width 10, this happens when the text ends at 15 or earlier.
    if (field_.firstVisible > 0 && field_.firstVisible + field_.width >= lastNonBlank_)
        --field_.firstVisible;
}

void LineEditor::deleteChar() {
    if (cursor_ > lastNonBlank_) return;
    deleteInSegment();
    recount();
}

void LineEditor::deleteToEnd() {
    const int end = segmentEnd(cursor_);
    if (cursor_ == end) return;
    // Blanks only the cursor's segment; later segments keep their text.
    for (int i = cursor_; i <= end; ++i) at(i) = ' ';
    recount();
}

void LineEditor::deleteToStart() {
    const int start = segmentStart(cursor_);
    if (cursor_ == start) return;
    const int end = segmentEnd(cursor_);
    const int n = cursor_ - start;
    // Copies from left to right, so each character is read before it is overwritten: "ABCDE" with
    // the cursor at 4 becomes "DE" and three blanks.
    for (int i = start; i <= end; ++i) at(i) = i + n <= end ? at(i + n) : ' ';
    cursor_ = start;
    recount();
}

void LineEditor::deleteLine() {
    field_.firstVisible = 0;
    cursor_ = firstEditable_;
    // Literals are left standing.
    for (int i = firstEditable_; i <= lastEditable_; ++i)
        if (editable(i)) at(i) = ' ';
    recount();
}

void LineEditor::deleteWord() {
    if (cursor_ > lastNonBlank_) return;
    const int end = segmentEnd(cursor_);
    while (at(cursor_) != ' ') deleteInSegment();
    bool wordFollows = false;
    // Blanks are removed only if a word follows; without this test the loop below would never end
    // on a blank remainder. "AB CD" at position 1 becomes "CD".
    for (int i = cursor_ + 1; i < end; ++i) wordFollows = wordFollows || at(i) != ' ';
    if (wordFollows)
        while (at(cursor_) == ' ') deleteInSegment();
    recount();
}

void LineEditor::toggleInsert() {
    // Under foForceInsert the mode is fixed for the whole visit.
    if (!has(foForceInsert)) frame_.toggleInsertMode();
}
