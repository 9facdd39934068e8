#pragma once
// Picture fields: a value edited as a fixed-length text laid out by a
// picture. FormField is the record every field kind shares; PictureField adds
// the picture, the edit text and the operations the entry form calls.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "forms/field_options.h"
#include "screen/attributes.h"
#include "screen/commands.h"
#include "screen/keys.h"

class KeyDispatcher;
class TextScreen;

// Error procedure: origin code, error code by reference, message.
using ErrorHandler =
    std::function<void(std::uint8_t origin, std::uint16_t& code, const std::string& message)>;
// The form's first-key test (true exactly for cmdChar in this program).
using FirstKeyTest = std::function<bool(Command command, Key key)>;

// Edit mask, 1-based: mask[i] says whether the picture's i-th character
// (picture[i - 1]) is an editable position, for i from 1 to 255; index 0 is unused.
using EditMask = std::array<bool, 256>;

// Where the cursor starts when a field is entered.
enum StartMode : std::uint8_t {
    smHome = 0,      // as cmdHome (or cmdEnd with foCursorToEnd)
    smLeft = 1,      // entered moving left
    smBackTab = 2,   // entered with cmdBackTab
    smWordLeft = 3,  // entered with cmdWordLeft
    smKeep = 4,      // the same field entered again: the cursor stays
};

// The code page 437 bullet that stands for each character of a password.
constexpr std::uint8_t passwordBullet = 7;
// Origin code handed to error and help procedures by entry forms and their editors.
constexpr std::uint8_t entryFormOrigin = 6;

// One editing visit's inputs, in the order the form hands them over.
struct EditRequest {
    TextScreen& screen;
    int row, col;  // screen position of the field's first visible cell
    std::uint8_t textAttr, ctrlAttr;
    std::uint8_t passwordChar = passwordBullet;
    StartMode startMode = smHome;
    bool readOnly = false;
    Command& command;  // in: a pending command (0 = none); out: the one that ended the visit
    Key& key;
    std::uint8_t& insertMode;
    ErrorHandler errorHandler;
    std::uint8_t originCode = entryFormOrigin;
    KeyDispatcher& dispatcher;
    FirstKeyTest firstKeyTest;
};

// The record common to all field kinds.
struct FormField {
    std::uint16_t id = 0;
    std::uint16_t promptRow = 0, promptCol = 0;
    std::uint8_t promptLength = 0;
    std::uint16_t row = 0, col = 0;
    std::uint8_t width = 0, height = 1;
    std::uint8_t cursorColumn = 1;
    ColourScheme colours{};
    std::uint32_t options = 0;
    std::uint32_t state = 0;
    std::uint16_t helpIndex = 0;
    std::string prompt;
};

class PictureField : public FormField {
  public:
    PictureField(std::string picture, std::uint8_t width, std::uint8_t padChar,
                 std::uint32_t options);
    virtual ~PictureField() = default;

    const std::string& picture() const { return picture_; }
    int maxLength() const { return maxLength_; }
    std::string& editText() { return editText_; }
    const std::string& editText() const { return editText_; }
    std::uint8_t padChar() const { return padChar_; }
    // Size in bytes of the record member the field edits.
    std::size_t variableSize() const { return variableSize_; }
    bool isEditing() const { return state & fsEditing; }
    std::int16_t firstVisible = 0;
    std::int32_t lowBound = 0, highBound = 0;
    std::uint8_t decimalPlaces = 0;

    bool hasNoLiterals() const { return state & fsNoLiterals; }
    virtual bool isNumericKind() const { return false; }
    bool isHexPicture() const { return state & fsHexPicture; }
    bool isRightJustified() const { return options & foRightJustify; }
    virtual bool trimsZeros() const { return false; }

    // True, or false with an error code and a message.
    virtual bool validateValue(std::uint16_t& code, std::string& message);
    virtual void loadFromVariable() = 0;
    virtual void storeToVariable() = 0;
    void convert(bool toVariable) { toVariable ? storeToVariable() : loadFromVariable(); }
    virtual void drawText(TextScreen& screen, const std::string& text, int atRow, int atCol,
                          std::uint8_t textAttr, std::uint8_t ctrlAttr, int fromCell,
                          std::uint8_t passwordChar, const EditMask& mask);
    // Blanks over the field's width, as a hidden field or one without a value shows.
    void drawBlank(TextScreen& screen, int atRow, int atCol, std::uint8_t textAttr) const;
    // One editing visit (the line editor; yes/no fields have their own).
    virtual void editField(EditRequest& request);
    virtual void tidyText();
    virtual bool isBlank() const;
    virtual bool canLeave(Command command) const;
    virtual void toggleValue() {}

  protected:
    std::size_t variableSize_ = 0;

  private:
    std::string picture_;
    int maxLength_ = 0;
    std::string editText_;
    std::uint8_t padChar_ = ' ';
};

// Settings of the picture language; the program never changes them.
constexpr std::uint8_t yesLetter = 'Y', noLetter = 'N';
constexpr std::uint8_t trueLetter = 'T', falseLetter = 'F';
constexpr std::uint8_t decimalMark = '.', thousandsMark = ',';
constexpr const char* currencyMark = "$";

// Picture language.
// The previous character where there is none to look at: x never capitalises after it.
constexpr std::uint8_t noPreviousChar = 255;
bool isMaskChar(std::uint8_t ch);  // member of MaskCharSet
EditMask buildEditMask(const PictureField& field);
bool checkPictureChar(std::uint8_t pictureChar, std::uint8_t& ch, std::uint8_t previous,
                      bool applyRule);
void applyCaseRule(std::uint8_t pictureChar, std::uint8_t& ch, std::uint8_t previous);
std::string mergeIntoPicture(const std::string& value, const PictureField& field);
std::string stripLiterals(const std::string& text, const PictureField& field);
int firstIllegalPosition(const PictureField& field, const std::string& text);
bool isNumericPicture(const PictureField& field);

// Picture rules (picture_rules.cpp). Longer pictures are cut.
constexpr std::size_t maxPictureLength = 254, maxTimePictureLength = 40;
std::string cutPicture(std::string picture, std::size_t limit = maxPictureLength);
// The picture of each kind, an empty one replaced: a string field's takes any
// character in every column, a yes/no field's is "Y", a time field's (also
// cut to its own cap) "hh:mm:ss".
std::string stringPicture(std::string picture, std::uint8_t width);
std::string yesNoPicture(std::string picture);
std::string timePicture(std::string picture);
// The picture characters behind the two picture flags: 'K' sets fsHexPicture;
// '.', '$' or ',' set foRightJustify and make the line editor treat the text
// as a number.
bool setsHexPicture(std::string_view picture);
bool setsRightJustify(std::string_view picture);
// The '$' and ',' positions of a picture with literals count as editable
// for the line editor and drawText.
void markNumberSigns(const PictureField& field, EditMask& mask);

class StringSlot;
// The field kinds; each binds to its record member.
std::unique_ptr<PictureField> makeStringField(std::string picture, std::uint8_t width,
                                              std::uint8_t padChar, std::uint32_t options,
                                              StringSlot value);
std::unique_ptr<PictureField> makeTimeField(const std::string& picture, std::uint8_t padChar,
                                            std::uint32_t options, std::int32_t lowTime,
                                            std::int32_t highTime, std::int32_t& value);
std::unique_ptr<PictureField> makeYesNoField(const std::string& picture, std::uint8_t padChar,
                                             std::uint32_t options, std::uint8_t& value);
