/*
 * Keeps the state around one edit of a field: the constructor takes the command and key from the
 * request, and the destructor hands them back and restores the cursor. In between, the field holds
 * its original text except while a key is awaited or once offer() has accepted a new one. The
 * destructor relies on this to tell whether the field was modified.
 */
#include "forms/edit_frame.h"

#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/keyboard_state.h"

namespace {

bool readOnlyKeeps(Command c) {
    switch (c) {
        case cmdSelect:
        case cmdQuit:
        case cmdMouseClick:
        case cmdHome:
        case cmdEnd:
        case cmdLeft:
        case cmdRight:
        case cmdUp:
        case cmdDown:
        case cmdWordLeft:
        case cmdWordRight:
        case cmdPageUp:
        case cmdPageDown:
        case cmdInsertToggle:
        case cmdHelp:
        case cmdTab:
        case cmdBackTab:
        case cmdPlus:
        case cmdMinus:
        case cmdAltSelect:
        case cmdMouseAt:
        case cmdMouseStay:
            return true;
        default:
            return (c >= cmdExitForward && c <= cmdAutoAdvance) || c >= cmdFirstPassThrough;
    }
}

}  // namespace

EditFrame::EditFrame(PictureField& field, EditRequest& request)
    : command(request.command),
      key(request.key),
      field_(field),
      request_(request),
      original_(field.editText()),
      savedShape_(request.screen.cursorShape()),
      savedCursorOn_(request.screen.cursorVisible()) {
    field_.state |= fsEditing;
}

EditFrame::~EditFrame() {
    // Quitting does not count changed text as a modification, but countsAsChange marks the field
    // even then; a read-only field is never marked.
    if (!request_.readOnly &&
        ((command != cmdQuit && field_.editText() != original_) || countsAsChange))
        field_.state |= fsModified;
    // Without open() there is no saved break setting to put back.
    if (opened_) keyboard::setBreakCheck(savedBreakCheck_);
    request_.screen.setCursorShape(savedShape_);
    request_.screen.showCursor(savedCursorOn_);
    field_.state &= ~fsEditing;
    request_.command = command;
    request_.key = key;
}

void EditFrame::open() {
    opened_ = true;
    savedBreakCheck_ = keyboard::setBreakCheck(false);
    showInsertMode();
    request_.screen.showCursor(true);
    // Cleared so that the flag, once the edit ends, tells of this edit and not an earlier one.
    field_.state &= ~fsModified;
}

void EditFrame::showInsertMode() {
    const bool insert = request_.insertMode != 0;
    request_.screen.setCursorShape(insertCursorShape(insert));
    keyboard::setInsertLock(insert);
}

void EditFrame::toggleInsertMode() {
    request_.insertMode = request_.insertMode ? 0 : 1;
    showInsertMode();
}

void EditFrame::beepIfAsked() {
    if (field_.options & foBeep) request_.dispatcher.console().beep();
}

void EditFrame::requestHelp() {
    request_.dispatcher.requestHelp(request_.originCode, 0, field_.helpIndex);
}

void EditFrame::nextCommandShowing(const std::string& text) {
    // The typed text stands in the field only during the wait, for whatever looks at the field
    // meanwhile.
    field_.editText() = text;
    const KeyCommand next = request_.dispatcher.readCommand();
    field_.editText() = original_;
    command = next.command;
    key = next.key;
}

void EditFrame::nextRawKeyShowing(const std::string& text) {
    field_.editText() = text;
    key = request_.dispatcher.readRawKey();
    field_.editText() = original_;
}

void EditFrame::filterReadOnly() {
    if (request_.readOnly && command < cmdFirstPassThrough && !readOnlyKeeps(command))
        command = cmdNone;
}

// Returns nothing when the text is accepted, the position of the first illegal character, or 0
// when the characters are legal but validation refuses the value.
std::optional<int> EditFrame::offer(const std::string& text) {
    // The terminal is gone: the text is kept as typed, unchecked, for the draft.
    if (command == cmdLinkLost) {
        field_.editText() = text;
        return std::nullopt;
    }
    const int bad = firstIllegalPosition(field_, text);
    // Stored before the check because validateValue is not passed the text; a refusal puts the
    // original back before the error handler runs.
    field_.editText() = text;
    std::uint16_t code = 0;
    std::string message;
    if (bad == 0 && field_.validateValue(code, message)) return std::nullopt;
    field_.editText() = original_;
    if (bad != 0) {
        code = errIllegalChar;
        message = "Illegal character entered";
    }
    reportError(code, message);
    return bad;
}

void EditFrame::reportError(std::uint16_t code, const std::string& message) {
    // Shifts the code into the range for field errors; without a handler the refusal goes
    // unreported, though offer() still returns it.
    code += fieldErrorOffset;
    if (request_.errorHandler) request_.errorHandler(request_.originCode, code, message);
}
