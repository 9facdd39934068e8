/*
 * Edits a byte as a single Y or N and runs its own editing loop in place of the line editor.
 * Loading turns the byte into a letter and storing turns the letter back, while toggling works on
 * the byte alone. In a visit, each pass draws the text, takes one command and acts on it. A
 * command that would end the visit must first pass canLeave, and then the frame is offered the
 * text unless the visit was quit or is read-only.
 */
#include "forms/yes_no_field.h"

#include <algorithm>
#include <iterator>

#include "forms/edit_frame.h"
#include "screen/text_screen.h"
#include "text/strings.h"

namespace {

std::uint8_t widthOf(const std::string& picture) {
    return static_cast<std::uint8_t>(yesNoPicture(picture).size());
}

// Every movement, click and exit ends the visit of a one-position field
// (cmdClickExit alone of the exits does not).
bool leavesYesNoField(Command c) {
    static constexpr Command leaving[] = {
        cmdSelect,       cmdMouseClick, cmdMouseAt,     cmdMouseStay,  cmdLeft,
        cmdRight,        cmdUp,         cmdDown,        cmdWordLeft,   cmdWordRight,
        cmdPageUp,       cmdPageDown,   cmdTab,         cmdBackTab,    cmdExitForward,
        cmdExitBackward, cmdPlainExit1, cmdPlainExit2,  cmdFirstField, cmdLastField,
        cmdPlainExit3,   cmdDone,       cmdAutoAdvance, cmdAltSelect,
    };
    return c >= cmdFirstApplication || std::ranges::find(leaving, c) != std::end(leaving);
}

}  // namespace

// Every yes/no field answers a click by toggling (the form acts on it).
YesNoField::YesNoField(const std::string& picture, std::uint8_t padChar, std::uint32_t fieldOptions,
                       std::uint8_t& value)
    : PictureField(yesNoPicture(picture), widthOf(picture), padChar, fieldOptions | foClickExits),
      value_(value) {
    state |= fsToggleOnClick;
    variableSize_ = sizeof(std::uint8_t);
}

void YesNoField::loadFromVariable() {
    // Only 1 gives Y; 0 and every other byte give N.
    const std::string letter(1, static_cast<char>(value_ == 1 ? yesLetter : noLetter));
    editText() =
        static_cast<int>(letter.size()) < maxLength() ? mergeIntoPicture(letter, *this) : letter;
}

void YesNoField::storeToVariable() {
    // Literals go first, so that value[0] is the typed letter and not a part of the picture. An
    // empty result or any letter but Y stores 0.
    const std::string value = stripLiterals(editText(), *this);
    const std::uint8_t c = value.empty() ? 0 : upperCaseChar(static_cast<std::uint8_t>(value[0]));
    value_ = c == yesLetter ? 1 : 0;
}

void YesNoField::toggleValue() {
    // The edit text keeps its old letter until loadFromVariable runs again.
    value_ = value_ == 0 ? 1 : 0;
}

// One position, one character: Y or N (as the picture's case rule has it).
void YesNoField::editField(EditRequest& request) {
    EditFrame frame(*this, request);
    const EditMask mask = buildEditMask(*this);
    int pos = 0;
    for (int i = 1; i <= maxLength() && pos == 0; ++i)
        if (mask[i]) pos = i;
    // With no editable position there is nothing to type into, so the visit ends before the frame
    // is opened.
    if (pos == 0) {
        frame.command = cmdNone;
        return;
    }
    const std::uint8_t pictureChar = pos <= static_cast<int>(picture().size())
                                         ? static_cast<std::uint8_t>(picture()[pos - 1])
                                         : 'X';
    auto restored = [&] {
        std::string text = frame.original();
        // Pads a short text so that text[pos - 1] exists: with pos 3, an empty original becomes
        // three blanks.
        if (static_cast<int>(text.size()) < pos) text.resize(pos, ' ');
        return text;
    };
    std::string text = restored();
    frame.open();

    // A command already waiting on entry is handled in the first pass, after the draw, without
    // reading another.
    bool pending = frame.command != cmdNone;
    bool done = false;
    while (!done) {
        firstVisible = 0;
        drawText(request.screen, text, request.row, request.col, request.textAttr, request.ctrlAttr,
                 0, request.passwordChar, mask);
        request.screen.setCursor(request.row, request.col + pos - 1);
        cursorColumn = static_cast<std::uint8_t>(pos);
        if (!pending) frame.nextCommandShowing(text);
        pending = false;
        frame.filterReadOnly();

        const Command command = frame.command;
        if (command == cmdChar) {
            std::uint8_t ch = keys::charOf(frame.key);
            // The check takes ch by reference and may change its case, so the character is stored
            // only afterwards.
            if (checkPictureChar(pictureChar, ch, noPreviousChar, true)) {
                text[pos - 1] = static_cast<char>(ch);
                if (options & foAutoAdvance) {
                    frame.command = cmdAutoAdvance;
                    done = true;
                }
            } else {
                frame.beepIfAsked();
            }
        } else if (command == cmdInsertToggle) {
            frame.toggleInsertMode();
        } else if (leavesYesNoField(command)) {
            done = true;
        } else if (command == cmdRestore || command == cmdQuit) {
            // Both bring back the original text, but cmdRestore stays in the field while cmdQuit
            // goes on to leave it.
            text = restored();
            done = command == cmdQuit;
        } else if (command == cmdHelp) {
            frame.requestHelp();
        } else if (keys::charOf(frame.key) != 0 && !request.readOnly) {
            // Space, '+' and '-' are tried as characters (and refused).
            frame.command = cmdChar;
            // The next pass handles the same key as cmdChar instead of reading a new one.
            pending = true;
        } else {
            frame.beepIfAsked();
        }

        // On a field marked last, cmdTab or an automatic advance is turned down here; the typed
        // letter stays and the loop reads on.
        if (done && !canLeave(frame.command)) done = false;
        if (!done) continue;
        // The draw at the top of the loop came before this command, so a letter that ends the
        // visit would otherwise not be shown.
        drawText(request.screen, text, request.row, request.col, request.textAttr, request.ctrlAttr,
                 0, request.passwordChar, mask);
        if (frame.command == cmdQuit || request.readOnly) break;
        // A true result from offer keeps the visit going with the text as typed.
        done = !frame.offer(text);
    }
}

std::unique_ptr<PictureField> makeYesNoField(const std::string& picture, std::uint8_t padChar,
                                             std::uint32_t options, std::uint8_t& value) {
    return std::make_unique<YesNoField>(picture, padChar, options, value);
}
