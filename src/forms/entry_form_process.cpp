// Entry form: the processing loop. Each pass enters the target field, runs
// the pre-edit hook, lets the field's editor run, stores what changed,
// checks a required field on leaving, and acts on the command that ended
// the visit. Only the field entered and the field left are redrawn.

#include "forms/edit_request.h"
#include "forms/entry_form.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/window.h"

namespace {

bool isApplicationCommand(Command c) {
    return c >= cmdFirstApplication;
}

StartMode startModeFor(Command entry) {
    switch (entry) {
        case cmdLeft:
            return smLeft;
        case cmdBackTab:
            return smBackTab;
        case cmdWordLeft:
            return smWordLeft;
        default:
            return smHome;
    }
}

}  // namespace

void EntryForm::process() {
    lastCommand_ = cmdStart;
    if (stopped() || !window_) return;
    if (fields_.empty()) {
        stop(errNoFields);
        return;
    }
    nav_.makeTargetCurrent();
    currentFieldId_ = -1;
    draw();
    if (stopped()) return;

    int editedBefore = Navigation::none;  // the field edited last in this call
    for (;;) {
        enterTarget();
        PictureField& field = current();
        if (!nav_.drawn()) redrawContents();
        field.loadFromVariable();

        bool retarget = false;
        for (;;) {
            const Command entry = lastCommand_;
            lastCommand_ = cmdNone;
            if (preEditHook_) preEditHook_(*this);
            // A hook naming the field being entered does not enter it anew.
            nav_.dropTargetIfCurrent();
            if (nav_.hasTarget()) {
                retarget = true;
                break;
            }
            const StartMode mode = editedBefore == nav_.current() ? smKeep : startModeFor(entry);
            editedBefore = nav_.current();
            drawField(field, false, isCurrent(field));
            if (mode != smKeep) {
                if (const std::uint16_t code = nav_.showField(field, *window_)) {
                    // A field the cursor cannot reach cannot be edited: give up
                    // rather than loop on it.
                    stop(code);
                    lastCommand_ = cmdQuit;
                    return;
                }
            }
            const bool modified = editVisit(field, mode);
            if (storeAndCheck(field, modified)) break;
        }
        if (retarget) continue;
        if (postEditHook_) postEditHook_(*this);
        if (actOnCommand()) return;
    }
}

void EntryForm::enterTarget() {
    nav_.makeTargetCurrent();
    currentFieldId_ = current().id;
    nav_.clearTarget();
}

// Runs the editor until the field is left; a click that does not leave the
// field (empty space, a fixed text, the frame, the field's own prompt) sends
// the cursor back where it was. True when any of the visits changed the text.
bool EntryForm::editVisit(PictureField& field, StartMode mode) {
    const Rect& in = window_->interior();
    const int row = in.top + field.row - 1, col = in.left + field.col - 1;
    TextScreen& screen = console_.screen();
    bool modified = false;
    for (;;) {
        EditRequest request =
            makeEditRequest({screen, row, col, attr(pairCurrentField), attr(pairCtrl)},
                            {lastCommand_, lastKey_, insertMode_, dispatcher_}, mode,
                            [this](std::uint8_t, std::uint16_t& code, const std::string& message) {
                                reportFieldError(code, message);
                            });
        request.passwordChar = passwordChar;
        field.editField(request);

        bool leave = true;
        if (lastCommand_ == cmdMouseClick && dispatcher_.mouseOn()) leave = clickLeavesField(field);
        // Kept across the visits of one entry, so that text typed before a
        // click on empty space is still stored when the field is left.
        if (field.state & fsModified) modified = true;
        if (leave) return modified;
        lastCommand_ = cmdNone;
        mode = smKeep;
    }
}

ClickResult EntryForm::classifyLastClick() {
    const KeyEvent& click = console_.lastMouse();
    return nav_.classifyClick(cmdMouseClick, *window_, click.row, click.col);
}

// A click that ended a visit, judged without acting on it.
bool EntryForm::clickLeavesField(PictureField& field) {
    bool leaves = false;
    if (classifyLastClick() == ClickResult::onCurrentField)
        leaves = (field.state & fsToggleOnClick) || (field.options & foClickExits);
    nav_.dropTargetIfCurrent();
    const bool toOther = nav_.hasTarget();
    if (toOther && (field.options & foRequired) && field.isBlank()) {
        reportRequired();
        // The refused target must not outlive the refusal.
        nav_.clearTarget();
        return false;
    }
    return leaves || toOther;
}

// Stores a changed field, checks a required one, and redraws it as left.
// False when the field may not be left and is to be edited again.
bool EntryForm::storeAndCheck(PictureField& field, bool modified) {
    // Esc leaves the record as it was, even after text typed before a click.
    if (modified && lastCommand_ != cmdQuit) {
        field.state |= fsModified;
        if (field.options & foTidy) field.tidyText();
        field.storeToVariable();
    }
    const Command c = lastCommand_;
    const bool exempt =
        c == cmdQuit || c == cmdMouseClick || c == cmdClickExit || isApplicationCommand(c);
    bool refused = false;
    if (!exempt && (field.options & foRequired) && field.isBlank()) {
        reportRequired();
        refused = true;
    }
    drawField(field, true, false);  // as a field that is not current
    return !refused;
}

// Sets the target for a movement; true when processing ends.
bool EntryForm::actOnCommand() {
    switch (lastCommand_) {
        case cmdUp:
            nav_.fieldAbove();
            return false;
        case cmdDown:
            nav_.fieldBelow();
            return false;
        case cmdLeft:
        case cmdWordLeft:
        case cmdBackTab:
            nav_.previousField();
            return false;
        case cmdRight:
        case cmdWordRight:
        case cmdSelect:
        case cmdTab:
        case cmdAutoAdvance:
            nav_.nextField();
            return false;
        case cmdFirstField:
            nav_.firstField();
            return false;
        case cmdLastField:
            nav_.lastField();
            return false;
        case cmdPageUp:
            nav_.pageMove(-1);
            return false;
        case cmdPageDown:
            nav_.pageMove(+1);
            return false;
        case cmdDone:
            return wholeFormAccepted();
        case cmdQuit:
        case cmdClickExit:
            return true;
        case cmdMouseClick: {
            if (!dispatcher_.mouseOn()) return false;
            PictureField& field = current();
            if (classifyLastClick() == ClickResult::onCurrentField) {
                if (field.state & fsToggleOnClick) {
                    field.toggleValue();
                    field.loadFromVariable();
                } else if (field.options & foClickExits) {
                    lastCommand_ = cmdClickExit;
                    return true;
                }
            }
            nav_.dropTargetIfCurrent();
            return false;
        }
        default:
            return isApplicationCommand(lastCommand_);
    }
}

// Ctrl-Enter: every required field filled and every value valid, or the
// cursor goes to the first field that fails.
bool EntryForm::wholeFormAccepted() {
    int failed = Navigation::none;
    bool blankRequired = false;
    std::uint16_t code = 0;
    std::string message;
    for (const auto& f : fields_) {
        if ((f->options & foRequired) && f->isBlank()) {
            failed = f->id;
            blankRequired = true;
            break;
        }
    }
    if (failed == Navigation::none) {
        for (const auto& f : fields_) {
            f->loadFromVariable();
            if (!f->validateValue(code, message)) {
                failed = f->id;
                break;
            }
        }
    }
    if (failed == Navigation::none) return true;

    nav_.showField(*fields_[failed], *window_);
    if (!nav_.drawn()) redrawContents();
    if (blankRequired)
        reportRequired();
    else
        reportFieldError(code, message);
    nav_.setTarget(failed);
    return false;
}
