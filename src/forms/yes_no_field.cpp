#include "forms/yes_no_field.h"

#include "forms/line_editor.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/keyboard_state.h"
#include "screen/text_screen.h"
#include "text/strings.h"

namespace {

std::string yesNoPicture(std::string picture) {
    return picture.empty() ? "Y" : picture;
}

std::uint8_t widthOf(const std::string& picture) {
    return static_cast<std::uint8_t>(yesNoPicture(picture).size());
}

bool leavesYesNoField(Command c) {
    switch (c) {
        case cmdSelect:
        case cmdMouseClick:
        case cmdMouseAt:
        case cmdMouseStay:
        case cmdLeft:
        case cmdRight:
        case cmdUp:
        case cmdDown:
        case cmdWordLeft:
        case cmdWordRight:
        case cmdPageUp:
        case cmdPageDown:
        case cmdTab:
        case cmdBackTab:
        case cmdExitForward:
        case cmdExitBackward:
        case cmdPlainExit1:
        case cmdPlainExit2:
        case cmdFirstField:
        case cmdLastField:
        case cmdPlainExit3:
        case cmdDone:
        case cmdAutoAdvance:
        case cmdAltSelect:
            return true;
        default:
            return c >= cmdFirstApplication;
    }
}

void showInsertMode(TextScreen& screen, bool insert) {
    screen.setCursorShape(insertCursorShape(insert));
    keyboard::setInsertLock(insert);
}

}  // namespace

// Every yes/no field answers a click by toggling (the form acts on it).
YesNoField::YesNoField(std::string picture, std::uint8_t padChar, std::uint32_t options,
                       std::uint8_t& value)
    : PictureField(yesNoPicture(picture), widthOf(picture), padChar, options | foClickExits),
      value_(value) {
    state |= fsToggleOnClick;
    variableSize_ = sizeof(std::uint8_t);
}

void YesNoField::loadFromVariable() {
    const std::string letter(1, static_cast<char>(value_ == 1 ? yesLetter : noLetter));
    editText() =
        static_cast<int>(letter.size()) < maxLength() ? mergeIntoPicture(letter, *this) : letter;
}

void YesNoField::storeToVariable() {
    const std::string value = stripLiterals(editText(), *this);
    const std::uint8_t c = value.empty() ? 0 : upperCaseChar(static_cast<std::uint8_t>(value[0]));
    value_ = c == yesLetter ? 1 : 0;
}

void YesNoField::toggleValue() {
    value_ = value_ == 0 ? 1 : 0;
}

void YesNoField::editField(EditRequest& request) {
    TextScreen& screen = request.screen;
    state |= fsEditing;
    const CursorShape savedShape = screen.cursorShape();
    const bool savedCursorOn = screen.cursorVisible();
    const EditMask mask = buildEditMask(*this);
    int pos = 0;
    for (int i = 1; i <= maxLength() && pos == 0; ++i)
        if (mask[i]) pos = i;
    if (pos == 0) {
        request.command = cmdNone;
        state &= ~fsEditing;
        return;
    }
    const std::uint8_t pictureChar = pos <= static_cast<int>(picture().size())
                                         ? static_cast<std::uint8_t>(picture()[pos - 1])
                                         : 'X';

    const std::string original = editText();
    std::string text = original;
    if (static_cast<int>(text.size()) < pos) text.resize(pos, ' ');
    const bool savedBreakCheck = keyboard::setBreakCheck(false);
    showInsertMode(screen, request.insertMode != 0);
    screen.showCursor(true);
    state &= ~fsModified;

    Command command = request.command;
    Key key = request.key;
    bool pending = command != cmdNone;
    bool done = false;
    auto beepIfAsked = [&] {
        if (options & foBeep) request.dispatcher.console().beep();
    };
    auto draw = [&] {
        drawText(screen, text, request.row, request.col, request.textAttr, request.ctrlAttr, 0,
                 request.passwordChar, mask);
    };

    while (!done) {
        firstVisible = 0;
        draw();
        screen.setCursor(request.row, request.col + pos - 1);
        cursorColumn = static_cast<std::uint8_t>(pos);
        if (!pending) {
            editText() = text;
            const KeyCommand next = request.dispatcher.readCommand();
            editText() = original;
            command = next.command;
            key = next.key;
        }
        pending = false;
        if (request.readOnly && command < cmdFirstPassThrough && !readOnlyKeeps(command))
            command = cmdNone;

        if (command == cmdChar) {
            std::uint8_t ch = keys::charOf(key);
            if (checkPictureChar(pictureChar, ch, 255, true)) {
                text[pos - 1] = static_cast<char>(ch);
                if (options & foAutoAdvance) {
                    command = cmdAutoAdvance;
                    done = true;
                }
            } else {
                beepIfAsked();
            }
        } else if (command == cmdInsertToggle) {
            request.insertMode = request.insertMode ? 0 : 1;
            showInsertMode(screen, request.insertMode != 0);
        } else if (leavesYesNoField(command)) {
            done = true;
        } else if (command == cmdRestore || command == cmdQuit) {
            text = original;
            if (static_cast<int>(text.size()) < pos) text.resize(pos, ' ');
            done = command == cmdQuit;
        } else if (command == cmdHelp) {
            request.dispatcher.requestHelp(request.originCode, 0, helpIndex);
        } else if (keys::charOf(key) != 0 && !request.readOnly) {
            // Space, '+' and '-' are tried as characters (and refused).
            command = cmdChar;
            pending = true;
        } else {
            beepIfAsked();
        }

        if (!done) continue;
        if (!canLeave(command)) {
            done = false;
            continue;
        }
        draw();
        if (command == cmdQuit || request.readOnly) break;
        if (firstIllegalPosition(*this, text) != 0) {
            done = false;
            std::uint16_t code = 20000 + errIllegalChar;
            if (request.errorHandler)
                request.errorHandler(request.originCode, code, "Illegal character entered");
        } else {
            editText() = text;
        }
    }

    if (command != cmdQuit && editText() != original) state |= fsModified;
    keyboard::setBreakCheck(savedBreakCheck);
    screen.setCursorShape(savedShape);
    screen.showCursor(savedCursorOn);
    state &= ~fsEditing;
    request.command = command;
    request.key = key;
}

std::unique_ptr<PictureField> makeYesNoField(std::string picture, std::uint8_t padChar,
                                             std::uint32_t options, std::uint8_t& value) {
    return std::make_unique<YesNoField>(std::move(picture), padChar, options, value);
}
