#pragma once
// The entry form: a framed window of fields bound to record members, plus
// fixed texts. It decides which field is edited next, draws prompts and
// fields in their colours, runs each field's editor, stores the edited text,
// checks required fields and hands back the command that ended processing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/navigation.h"
#include "forms/picture_field.h"
#include "screen/attributes.h"
#include "screen/commands.h"
#include "screen/keys.h"
#include "screen/window.h"
#include "text/date_time.h"
#include "text/fixed_string.h"

class Console;
class KeyDispatcher;
class Window;

// Status codes of an entry form (the field errors are in field_options.h).
constexpr std::uint16_t errNoMemory = statusNoMemory;
constexpr std::uint16_t errTooManyFields = 8300;
constexpr std::uint16_t errDoesNotFit = 8301;
constexpr std::uint16_t errNoFields = 8303;
constexpr std::uint16_t errFieldRequired = fieldErrorOffset + errRequired;  // 27000

class EntryForm {
  public:
    using Hook = std::function<void(EntryForm&)>;

    static constexpr int maxFields = 1999;
    static constexpr std::uint8_t passwordChar = passwordBullet;

    // The dispatcher is the form key dispatcher; both outlive the form.
    EntryForm(Console& console, KeyDispatcher& dispatcher);
    virtual ~EntryForm();
    EntryForm(const EntryForm&) = delete;
    EntryForm& operator=(const EntryForm&) = delete;

    // Construction and layout. Positions are window-relative: row 1,
    // column 1 is the top-left interior cell.
    bool initEntryForm(int left, int top, int right, int bottom, const ColourScheme& colours,
                       std::uint32_t windowOptions);
    void defineStringField(const std::string& prompt, int promptRow, int promptCol,
                           const std::string& picture, int row, int col, int width,
                           std::uint16_t helpIndex, StringSlot value);
    void defineYesNoField(const std::string& prompt, int promptRow, int promptCol,
                          const std::string& picture, int row, int col, std::uint16_t helpIndex,
                          std::uint8_t& value);
    void defineTimeField(const std::string& prompt, int promptRow, int promptCol,
                         const std::string& picture, int row, int col, std::uint16_t helpIndex,
                         TimeOfDay lowTime, TimeOfDay highTime, TimeOfDay& value);
    void defineLabel(const std::string& text, int row, int col);
    void screenOptionsOn(std::uint8_t bits);
    void fieldOptionsOn(std::uint32_t bits);
    void fieldOptionsOff(std::uint32_t bits);
    std::uint32_t defaultOptions() const { return defaultOptions_; }
    void setWrapping(std::uint8_t mode);
    // 0, or the first error met while the form was built.
    std::uint16_t buildStatus() const { return buildError_; }
    // 0, or the error that made process give up (no fields, or a field the
    // cursor cannot reach). While either is set, defining is ignored and
    // process returns at once.
    std::uint16_t stopError() const { return stopError_; }

    // Hooks and running.
    void setPreEditHook(Hook hook) { preEditHook_ = std::move(hook); }
    void setPostEditHook(Hook hook) { postEditHook_ = std::move(hook); }
    void setErrorHandler(ErrorHandler handler);
    // Id of the field being edited (the last one edited once process returns);
    // -1 before the first field is entered.
    int currentFieldId() const { return currentFieldId_; }
    virtual void draw();
    virtual void process();
    Command lastCommand() const { return lastCommand_; }
    virtual void erase();
    // Disposes of the fields, the texts and the window; initEntryForm may
    // build the form again afterwards.
    virtual void destroy();

    // The platform window (valid after initEntryForm): frame characters,
    // shadow and scroll bar are set on it by the forms.
    Window& window() { return *window_; }
    Console& console() { return console_; }
    const Navigation& navigation() const { return nav_; }
    // The field to edit next, by id: a pre-edit hook that sets one moves on
    // to it instead of entering the field.
    void setTarget(int id) { nav_.setTarget(id); }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    PictureField* fieldById(int id) const;
    std::uint8_t insertMode() const { return insertMode_; }

  private:
    // Colour pairs of the form's scheme.
    static constexpr int pairText = 0, pairCtrl = 1, pairPrompt = 6, pairCurrentPrompt = 7,
                         pairField = 9, pairCurrentField = 10;

    struct FixedText {
        std::string text;
        int row, col;
    };

    // Layout.
    bool fits(int row, int col, int width, int height) const;
    void addField(const std::string& prompt, int promptRow, int promptCol, int row, int col,
                  int width, std::uint16_t helpIndex,
                  const std::function<std::unique_ptr<PictureField>()>& make);

    // Errors. The handler hears each one, the form's own and its editors';
    // what it leaves of a building or a stopping error is kept.
    std::uint16_t tellHandler(std::uint16_t code, const std::string& message);
    void keepBuildError(std::uint16_t code, const std::string& message = {}) {
        buildError_ = tellHandler(code, message);
    }
    void stop(std::uint16_t code) { stopError_ = tellHandler(code, {}); }
    // A field that may not be left or a value refused: heard, never kept.
    // The editors' errors come here too, through their request.
    void reportFieldError(std::uint16_t code, const std::string& message) {
        tellHandler(code, message);
    }
    // A required field left blank.
    void reportRequired() { reportFieldError(errFieldRequired, "Field is required"); }
    bool stopped() const { return buildError_ != 0 || stopError_ != 0; }

    // Drawing.
    bool isCurrent(const PictureField& field) const;
    std::uint8_t attr(int pair) const;
    // Draws the prompt and the field, in the current colours when asked.
    void drawField(PictureField& field, bool reload, bool asCurrent);
    void redrawContents();

    // Processing, one step group each.
    PictureField& current() { return *fields_[nav_.current()]; }
    void enterTarget();
    bool editVisit(PictureField& field, StartMode mode);
    bool clickLeavesField(PictureField& field);
    bool storeAndCheck(PictureField& field, bool modified);
    bool actOnCommand();
    bool wholeFormAccepted();
    ClickResult classifyLastClick();

    Console& console_;
    KeyDispatcher& dispatcher_;
    std::unique_ptr<Window> window_;
    ColourScheme colours_{};
    std::vector<std::unique_ptr<PictureField>> fields_;
    std::vector<FixedText> texts_;
    Navigation nav_;

    int currentFieldId_ = -1;
    Command lastCommand_ = cmdStart;
    Key lastKey_ = 0;
    std::uint16_t buildError_ = 0;  // the first layout or memory error; later defining is ignored
    std::uint16_t stopError_ = 0;   // why process gave up
    std::uint32_t defaultOptions_ = ::defaultFieldOptions;
    std::uint8_t padChar_ = ' ';
    std::uint8_t insertMode_ = 1;
    Hook preEditHook_, postEditHook_;
    ErrorHandler errorHandler_;
};
