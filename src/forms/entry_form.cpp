// Entry form: construction, layout, errors and drawing. The processing loop
// is in entry_form_process.cpp.

#include "forms/entry_form.h"

#include <algorithm>
#include <new>

#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/window.h"

namespace {

// Window option bits the form forces on and off.
constexpr std::uint32_t woForcedOn = 0x08, woForcedOff = 0x100;

// The most that promptLength can hold, a uint8_t in addField; a longer prompt is cut to this, not
// refused.
constexpr std::size_t maxPrompt = 255;

}  // namespace

EntryForm::EntryForm(Console& console, KeyDispatcher& dispatcher)
    : console_(console), dispatcher_(dispatcher), nav_(fields_) {
    // Puts the beeping handler in place, so that errorHandler_ is not an empty std::function,
    // which would throw when tellHandler calls it.
    setErrorHandler(nullptr);
}

EntryForm::~EntryForm() = default;

bool EntryForm::initEntryForm(int left, int top, int right, int bottom, const ColourScheme& colours,
                              std::uint32_t windowOptions) {
    // The old form goes before the new rectangle is checked: a refused call leaves no window and
    // no fields, and draw then does nothing.
    destroy();
    if (left < 1 || top < 1 || right > TextScreen::cols || bottom > TextScreen::rows ||
        left > right || top > bottom)
        return false;
    // The forced bits win over the caller's: 0x101 becomes 0x109 with woForcedOn, then 0x009
    // without woForcedOff.
    const std::uint32_t options = (windowOptions | woForcedOn) & ~woForcedOff;
    window_ = std::make_unique<Window>(console_.screen(), Rect{left, top, right, bottom}, colours,
                                       options);
    colours_ = colours;
    nav_ = Navigation{fields_};
    currentFieldId_ = -1;
    lastCommand_ = cmdStart;
    lastKey_ = 0;
    buildError_ = stopError_ = 0;
    defaultOptions_ = ::defaultFieldOptions;
    padChar_ = ' ';
    insertMode_ = 1;
    preEditHook_ = nullptr;
    postEditHook_ = nullptr;
    setErrorHandler(nullptr);
    return true;
}

void EntryForm::destroy() {
    fields_.clear();
    texts_.clear();
    // The hooks belong to the run that set them and may point into it.
    preEditHook_ = nullptr;
    postEditHook_ = nullptr;
    // A fresh Navigation, since the fields the old one worked on are gone.
    nav_ = Navigation{fields_};
    window_.reset();
}

// Takes over a handler, or goes back to the beep when given an empty one. That default captures
// this, so it holds only while the form stays at its place in memory.
void EntryForm::setErrorHandler(ErrorHandler handler) {
    if (handler) {
        errorHandler_ = std::move(handler);
        return;
    }
    // The window's own handler until the application installs one.
    errorHandler_ = [this](std::uint8_t, std::uint16_t& code, const std::string&) {
        if (code != 0) console_.beep();
    };
}

// Codes without detail (multiples of 10000) are not told.
std::uint16_t EntryForm::tellHandler(std::uint16_t code, const std::string& message) {
    // The handler takes code by reference, so what is returned is the code as the handler left it.
    // 20001 is told; 20000 and 0 go back untold.
    if (code % 10000 != 0) errorHandler_(entryFormOrigin, code, message);
    return code;
}

// ---- layout ----------------------------------------------------------------

void EntryForm::screenOptionsOn(std::uint8_t bits) {
    // Bits 0x80, 0x40 and 0x10 are dropped from what the caller asks for: 0x91 turns on 0x01
    // alone. Bits already on stay on.
    constexpr std::uint8_t internal = 0xD0;
    nav_.setScreenOptions(nav_.screenOptions() | static_cast<std::uint8_t>(bits & ~internal));
}

// The methods that define fields pass defaultOptions_ to the maker, so options have to be set
// before the fields meant to have them. foProtectedBit cannot be changed here or in
// fieldOptionsOff.
void EntryForm::fieldOptionsOn(std::uint32_t bits) {
    defaultOptions_ |= bits & ~foProtectedBit;
}

void EntryForm::fieldOptionsOff(std::uint32_t bits) {
    defaultOptions_ &= ~(bits & ~foProtectedBit);
}

void EntryForm::setWrapping(std::uint8_t mode) {
    nav_.setWrapping(mode);
}

// Rows and columns count from 1 inside the window's interior. In one 78 wide, column 70 with width
// 9 ends at 70 + 9 - 1 = 78 and fits; width 10 does not. It reads window_, so initEntryForm must
// have succeeded first.
bool EntryForm::fits(int row, int col, int width, int height) const {
    const Rect& in = window_->interior();
    return row >= 1 && col >= 1 && row + height - 1 <= in.height() && col + width - 1 <= in.width();
}

// The methods that define fields end here. The checks come before make, so a refused field is not
// even built, and fields_ grows only when everything has passed.
void EntryForm::addField(const std::string& prompt, int promptRow, int promptCol, int row, int col,
                         int width, std::uint16_t helpIndex,
                         const std::function<std::unique_ptr<PictureField>()>& make) {
    const std::string text = prompt.substr(0, maxPrompt);
    const int promptLength = static_cast<int>(text.size());
    if (!text.empty() && !fits(promptRow, promptCol, promptLength, 1)) {
        keepBuildError(errDoesNotFit);
        return;
    }
    // At least one cell is checked, so a zero width outside the window counts as not fitting, and
    // one inside it gets errZeroWidth below.
    if (!fits(row, col, std::max(width, 1), 1)) {
        keepBuildError(errDoesNotFit);
        return;
    }
    if (fieldCount() >= maxFields) {
        keepBuildError(errTooManyFields);
        return;
    }
    if (width == 0) {
        keepBuildError(errZeroWidth);
        return;
    }
    std::unique_ptr<PictureField> field;
    try {
        // Running out of memory leaves field null, just as a maker that returns nothing does, and
        // both end in errNoMemory.
        field = make();
    } catch (const std::bad_alloc&) {
    }
    if (!field) {
        keepBuildError(errNoMemory, "Insufficient memory");
        return;
    }
    // The id is the field's index in fields_, taken before the push_back: 0 for the first.
    field->id = static_cast<std::uint16_t>(fieldCount());
    field->prompt = text;
    field->promptRow = static_cast<std::uint16_t>(promptRow);
    field->promptCol = static_cast<std::uint16_t>(promptCol);
    field->promptLength = static_cast<std::uint8_t>(promptLength);
    field->row = static_cast<std::uint16_t>(row);
    field->col = static_cast<std::uint16_t>(col);
    field->width = static_cast<std::uint8_t>(width);
    field->height = 1;
    field->helpIndex = helpIndex;
    field->colours = colours_;
    fields_.push_back(std::move(field));
    if (fields_.size() == 1) {
        nav_.setTarget(0);
        nav_.makeTargetCurrent();
    }
}

void EntryForm::defineStringField(const std::string& prompt, int promptRow, int promptCol,
                                  const std::string& picture, int row, int col, int width,
                                  std::uint16_t helpIndex, StringSlot value) {
    if (stopped()) return;
    const std::string pic = cutPicture(picture);
    const int length = static_cast<int>(pic.size());
    // With a picture of 5 characters, widths 0 and 9 both become 5, and 3 stays 3. An empty
    // picture leaves the width as given, so 0 or less reaches addField as 0 and is refused.
    if (!pic.empty() && (width <= 0 || width > length)) width = length;
    width = std::clamp(width, 0, 255);
    // Capturing by reference holds because addField calls the maker before it returns.
    addField(prompt, promptRow, promptCol, row, col, width, helpIndex, [&] {
        return makeStringField(pic, static_cast<std::uint8_t>(width), padChar_, defaultOptions_,
                               value);
    });
}

void EntryForm::defineYesNoField(const std::string& prompt, int promptRow, int promptCol,
                                 const std::string& picture, int row, int col,
                                 std::uint16_t helpIndex, std::uint8_t& value) {
    if (stopped()) return;
    const std::string pic = cutPicture(picture);
    const int width = static_cast<int>(yesNoPicture(pic).size());
    addField(prompt, promptRow, promptCol, row, col, width, helpIndex,
             [&] { return makeYesNoField(pic, padChar_, defaultOptions_, value); });
}

void EntryForm::defineTimeField(const std::string& prompt, int promptRow, int promptCol,
                                const std::string& picture, int row, int col,
                                std::uint16_t helpIndex, TimeOfDay lowTime, TimeOfDay highTime,
                                TimeOfDay& value) {
    if (stopped()) return;
    const std::string pic = timePicture(picture);
    const int width = static_cast<int>(pic.size());
    addField(prompt, promptRow, promptCol, row, col, width, helpIndex, [&] {
        return makeTimeField(pic, padChar_, defaultOptions_, lowTime, highTime, value);
    });
}

void EntryForm::defineLabel(const std::string& text, int row, int col) {
    if (text.empty() || stopped()) return;
    if (!fits(row, col, static_cast<int>(text.size()), 1)) {
        keepBuildError(errDoesNotFit);
        return;
    }
    try {
        texts_.push_back({text, row, col});
    } catch (const std::bad_alloc&) {
        keepBuildError(errNoMemory, "Insufficient memory");
    }
}

PictureField* EntryForm::fieldById(int id) const {
    return nav_.fieldById(id);
}

// ---- drawing ---------------------------------------------------------------

bool EntryForm::isCurrent(const PictureField& field) const {
    return field.id == currentFieldId_ || (field.state & fsEditing);
}

std::uint8_t EntryForm::attr(int pair) const {
    return console_.screen().choose(colours_[pair]);
}

void EntryForm::drawField(PictureField& field, bool reload, bool asCurrent) {
    const Rect& in = window_->interior();
    // Field positions are relative to the interior: row 2 in an interior whose top is 5 is screen
    // row 5 + 2 - 1 = 6.
    const int promptRow = in.top + field.promptRow - 1, promptCol = in.left + field.promptCol - 1;
    const int row = in.top + field.row - 1, col = in.left + field.col - 1;
    if (!in.contains(promptRow, promptCol) && !in.contains(row, col)) return;
    // A field being edited holds the text typed so far; loading the variable would throw that
    // away.
    if (reload && !(field.state & fsEditing)) field.loadFromVariable();

    TextScreen& screen = console_.screen();
    console_.hideMouse();
    if (!field.prompt.empty())
        window_->writeText(field.promptRow, field.promptCol, field.prompt,
                           attr(asCurrent ? pairCurrentPrompt : pairPrompt));
    const std::uint8_t textAttr = attr(asCurrent ? pairCurrentField : pairField);
    // A field with no value (a time field holding no time) shows blanks, but
    // never while it is being edited, nor where the text must hold still.
    const bool steady = nav_.screenOptions() & soSteadyText;
    if ((field.state & fsNoValue) && !field.isEditing() && !steady)
        field.drawBlank(screen, row, col, textAttr);
    else
        field.drawText(screen, field.editText(), row, col, textAttr, attr(pairCtrl),
                       asCurrent ? field.firstVisible : 0, passwordChar, buildEditMask(field));
    console_.showMouse();
}

void EntryForm::redrawContents() {
    if (fields_.empty()) {
        stop(errNoFields);
        return;
    }
    // Preparing is done once. The stop check comes before the mouse is hidden, so leaving there
    // keeps hideMouse and showMouse paired.
    if (!nav_.prepared()) nav_.prepareFields(window_.get());
    if (stopped()) return;
    console_.hideMouse();
    const std::uint8_t textAttr = attr(pairText);
    for (const FixedText& t : texts_) window_->writeText(t.row, t.col, t.text, textAttr);
    // Only a field being edited (a redraw from inside its visit) shows as current.
    for (auto& field : fields_) drawField(*field, true, field->isEditing());
    nav_.showScrollPosition(*window_);
    console_.showMouse();
    nav_.markDrawn();
}

void EntryForm::draw() {
    if (!window_) return;
    // The window is drawn only when it is off the screen, the contents on every call, so draw also
    // refreshes a form already showing.
    if (!window_->isOnScreen()) {
        console_.hideMouse();
        window_->draw();
        console_.showMouse();
    }
    redrawContents();
}

void EntryForm::erase() {
    // Fields and labels are kept, so a later draw brings the form back.
    if (window_ && window_->isOnScreen()) window_->erase();
}
