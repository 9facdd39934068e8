#pragma once
// The field line editor: one editing visit to a string or time field. It
// works on a copy of the edit text, reads commands from the form's key
// dispatcher, and shows the field after every command.

#include <string>

#include "forms/edit_frame.h"
#include "forms/picture_field.h"

// Runs one visit; on return request.command holds the command that ended it.
void editLine(PictureField& field, EditRequest& request);

class LineEditor {
  public:
    LineEditor(PictureField& field, EditRequest& request)
        : field_(field), request_(request), frame_(field, request) {}
    void run();

  private:
    // The visit (line_editor.cpp).
    bool start();
    void placeCursor(StartMode mode);
    void readNext();
    void readControlKey();
    void finishVisit();
    void end();
    void display(bool withCursor);
    bool has(std::uint32_t option) const { return (field_.options & option) != 0; }

    // Shared steps (line_editor.cpp).
    bool editable(int pos) const { return pos >= 1 && pos <= length_ && mask_[pos]; }
    char& at(int pos) { return text_[pos - 1]; }
    int segmentStart(int pos) const;
    int segmentEnd(int pos) const;
    void advance();
    void recount();
    void deleteInSegment();
    void leaveCheck();
    void clearOnFirstChar();

    // The commands (line_editor_commands.cpp).
    void act();
    void typeChar();
    void insertKey(std::uint8_t ch);
    void restore();
    void click();
    void home();
    void toEnd();
    void left();
    void right();
    void wordLeft();
    void wordRight();
    void tab();
    void backTab();
    void backspace();
    void deleteChar();
    void deleteToEnd();
    void deleteToStart();
    void deleteLine();
    void deleteWord();
    void toggleInsert();

    // Numeric pictures (line_editor_numeric.cpp).
    void loadNumber();
    void fixIntegerPart();
    void fixDecimalPart();
    void fixOnDecimalCrossing();
    bool numberIsEmpty() const;

    PictureField& field_;
    EditRequest& request_;
    EditFrame frame_;
    Command& command_ = frame_.command;
    Key& key_ = frame_.key;

    std::string text_;       // the working text
    std::string startText_;  // the working text after loading (numeric pictures)
    EditMask mask_{};
    int length_ = 0;
    int firstEditable_ = 0, lastEditable_ = 0, lastNonBlank_ = 0;
    int cursor_ = 0, previousCursor_ = 0, lastSeenCursor_ = 0;
    int decimalPos_ = 0;
    bool numeric_ = false;
    bool firstKey_ = false;
    bool done_ = false;
    bool pending_ = false;

    bool savedNumLock_ = false;
    std::uint8_t savedInsertMode_ = 0;
};
