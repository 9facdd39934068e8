#pragma once
// What every editing visit does around its own commands, whichever editor
// runs it: the field is marked as being edited, the cursor and the break
// check are taken over and given back, commands are read while the field
// shows the text being typed, the text is offered to the field on leaving,
// and the command that ended the visit goes back through the request.

#include <optional>
#include <string>

#include "forms/picture_field.h"
#include "screen/text_screen.h"

// Half block while inserting, underline while overtyping.
inline CursorShape insertCursorShape(bool insert) {
    return insert ? CursorShape::HalfBlock : CursorShape::Underline;
}

class EditFrame {
  public:
    // Marks the field as being edited and notes its text and the cursor.
    EditFrame(PictureField& field, EditRequest& request);
    // Gives back what open took, marks the field modified when the visit
    // changed it, and hands the command and key back.
    ~EditFrame();
    EditFrame(const EditFrame&) = delete;
    EditFrame& operator=(const EditFrame&) = delete;

    // The command loop begins: break check off, insert mode shown, cursor on.
    void open();
    void showInsertMode();
    void toggleInsertMode();
    void beepIfAsked();
    void requestHelp();

    // The next command, or the next key as it comes, read through the
    // dispatcher; the field holds the text being typed meanwhile, so that
    // anything the dispatcher calls (help, for one) sees it.
    void nextCommandShowing(const std::string& text);
    void nextRawKeyShowing(const std::string& text);
    // A read-only field acts on few commands; the others become cmdNone.
    void filterReadOnly();

    // The checks on leaving. The field takes the text when every character
    // is legal and it accepts the value; otherwise its text stays, the error
    // goes to the handler, and the result is the first illegal position (0
    // when the value was refused). On a lost link the field takes the text
    // unchecked: it is kept as typed.
    std::optional<int> offer(const std::string& text);
    // A field error to the handler, as the editors report them (plus fieldErrorOffset).
    void reportError(std::uint16_t code, const std::string& message);

    const std::string& original() const { return original_; }

    Command command;  // the command being acted on
    Key key;
    bool countsAsChange = false;  // changed even if the text reads as it did

  private:
    PictureField& field_;
    EditRequest& request_;
    std::string original_;
    CursorShape savedShape_;
    bool savedCursorOn_;
    bool opened_ = false;
    bool savedBreakCheck_ = false;
};
