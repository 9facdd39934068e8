// The line editor under random keys, on every picture the program's forms
// use, through the real form key dispatcher. Each input is one field and a
// run of visits to it. At every key read the working text keeps the
// picture's length and its literal positions, and the cursor, clamped as the
// editor shows it, is visible, inside the field's window and on an editable
// position. When the input runs out the terminal answers Esc, which must end
// the visit.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/edit_request.h"
#include "forms/field_options.h"
#include "forms/picture_field.h"
#include "screen/commands.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/keys.h"
#include "screen/scripted_terminal.h"
#include "screen/terminal.h"
#include "screen/text_screen.h"
#include "text/fixed_string.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Every field of the two forms that the line editor edits: picture, width
// and the options the form adds to its defaults.
struct FieldKind {
    const char* picture;
    int width;
    bool time;
    std::uint32_t extraOptions;
};
const FieldKind fieldKinds[] = {
    {" !!!!!!!!!!!!!!!!!!!!!!!!!!!!!! ", 32, false, 0},  // BBS NAME
    {" !!!!!!!!!!!!!!!!!!!!!!!!! ", 27, false, 0},       // SYSOP NAME
    {" !!!!!!!!!!!! ", 14, false, 0},                    // FIDONET ADDRESS, HUB ADDRESS
    {" !!!!!!!!!!!! ", 13, false, 0},                    // CURRENT HUB
    {" 999-999-9999 ", 14, false, 0},                    // the phone numbers
    {" !!!!!!!!!!!!!!!!!!!! ", 22, false, 0},            // CITY, CLOSEST BIG CITY
    {" !!!!!!!!!!!!!!!!!!!! ", 22, false, foForceInsert | foInsertOn},  // COUNTRY
    {" XXXXXXXXXXXXXXXXXXXXXXX ", 25, false, 0},                        // STATE
    {" !!!!!!!!! ", 11, false, 0},                                      // MAILER SOFTWARE
    {" !!!!!!!! ", 10, false, 0},                                       // MAXIMUM BAUD RATE
    {" !!!!!!!! ", 10, false, foRequired | foPassword},                 // SYSTEM PASSWORD
    {" hh:mm ", 7, true, 0},                                            // the four hours
};

// The options the editor reads; the fuzzer may flip any of them.
constexpr std::uint32_t editorOptions =
    foCtrlColour | foAutoAdvance | foExitAtStart | foExitAtEnd | foInsertPushes | foCursorToEnd |
    foClearOnFirstChar | foForceInsert | foInsertOn | foClickExits | foBeep | foPassword;

constexpr int fieldRow = 5, fieldCol = 10;

// What the checks at a key read compare against.
struct Visit {
    const PictureField* field = nullptr;
    EditMask mask{};
    std::string startText;
};

void checkText(const Visit& v, const std::string& text) {
    check(text.size() == v.field->picture().size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!v.mask[i + 1]) check(text[i] == v.startText[i]);
}

void checkAtKeyRead(const Visit& v, const TextScreen& screen) {
    const PictureField& f = *v.field;
    checkText(v, f.editText());
    check(screen.cursorVisible());
    check(screen.cursorRow() == fieldRow);
    check(screen.cursorCol() >= fieldCol && screen.cursorCol() < fieldCol + f.width);
    const int pos = screen.cursorCol() - fieldCol + 1 + f.firstVisible;
    check(pos >= 1 && pos <= static_cast<int>(f.picture().size()));
    check(v.mask[pos]);
}

// Keys of the entry key table (both keys of a two-key sequence), F10 and
// the Esc that ends a visit.
std::vector<Key> tableKeys() {
    std::vector<Key> out{keys::f10, keys::esc};
    for (const KeyBinding& b : entryKeyTable()) {
        out.push_back(b.key1);
        if (b.keyCount == 2) out.push_back(b.key2);
    }
    return out;
}

class FuzzTerminal : public Terminal {
  public:
    FuzzTerminal(FuzzedDataProvider& in, const Visit& visit)
        : in_(in), visit_(visit), keys_(tableKeys()) {}

    void present(const TextScreen& screen) override { shown_ = &screen; }

    KeyEvent waitKey() override {
        check(shown_ != nullptr && visit_.field != nullptr);
        checkAtKeyRead(visit_, *shown_);
        if (in_.remaining_bytes() == 0) {
            // Esc, then Esc again after a prefix or a Ctrl-P: a few must end it.
            check(++idleReads_ <= 8);
            return KeyEvent{keys::esc, 0, 0};
        }
        const auto selector = in_.ConsumeIntegral<std::uint8_t>();
        if (selector < 0x80) return KeyEvent{keys_[selector % keys_.size()], 0, 0};
        if (selector < 0x90) {
            // A click on the field's row or next to it, within two cells of its ends.
            static constexpr Key buttons[] = {keys::mouseLeft, keys::mouseRight, keys::mouseBoth,
                                              keys::mouseMiddle};
            const int row = fieldRow - 1 + in_.ConsumeIntegralInRange(0, 2);
            const int col = fieldCol - 2 + in_.ConsumeIntegralInRange(0, visit_.field->width + 3);
            return KeyEvent{buttons[selector & 3], row, col};
        }
        return KeyEvent{keyForChar(in_.ConsumeIntegral<std::uint8_t>()), 0, 0};
    }

    void beep() override {}
    bool mousePresent() const override { return true; }
    bool monochrome() const override { return false; }

  private:
    FuzzedDataProvider& in_;
    const Visit& visit_;
    std::vector<Key> keys_;
    const TextScreen* shown_ = nullptr;
    int idleReads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const FieldKind& kind = fieldKinds[in.ConsumeIntegralInRange<std::size_t>(
        0, sizeof fieldKinds / sizeof fieldKinds[0] - 1)];
    const int length = static_cast<int>(std::string(kind.picture).size());
    // Now and then a width no form uses, down to one column, to stress scrolling.
    const int width =
        in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegralInRange(1, length) : kind.width;
    const std::uint32_t options = ((defaultFieldOptions | kind.extraOptions) ^
                                   (in.ConsumeIntegral<std::uint32_t>() & editorOptions));

    // The record member: any stored length and bytes, as a record could hold.
    std::uint8_t storedLength = in.ConsumeIntegral<std::uint8_t>();
    char storedChars[255] = {};
    const std::string initial = in.ConsumeBytesAsString(static_cast<std::size_t>(length));
    initial.copy(storedChars, initial.size());
    std::int32_t storedTime = in.ConsumeIntegralInRange(-1, 86399);

    std::unique_ptr<PictureField> field =
        kind.time ? makeTimeField(kind.picture, ' ', options, 0, 0, storedTime)
                  : makeStringField(
                        kind.picture, static_cast<std::uint8_t>(width), ' ', options,
                        StringSlot(&storedLength, storedChars, static_cast<std::size_t>(length)));
    // The form's time fields are as wide as their pictures.
    if (!kind.time) check(field->width == width);
    const std::uint32_t edgeFlags[] = {0, fsFirstField, fsLastField, fsFirstField | fsLastField};
    field->state |= edgeFlags[in.ConsumeIntegralInRange(0, 3)];
    field->loadFromVariable();

    Visit visit;
    visit.field = field.get();
    visit.mask = buildEditMask(*field);
    FuzzTerminal terminal(in, visit);
    Console console(terminal);
    KeyDispatchers dispatchers(console);
    dispatchers.form.commandOptionsOn(coMouse);
    dispatchers.form.bindKeys(cmdSave, oneKey, keys::f10, noSecondKey);

    std::uint8_t insertMode = in.ConsumeBool() ? 1 : 0;
    while (in.remaining_bytes() > 0) {
        Command command = cmdNone;
        Key key = 0;
        // Now and then a command already read when the field is entered.
        switch (in.ConsumeIntegralInRange(0, 7)) {
            case 1:
                command = cmdChar;
                key = keyForChar(in.ConsumeIntegral<std::uint8_t>());
                break;
            case 2:
                command = cmdEnd;
                break;
            case 3:
                command = cmdMouseClick;
                break;
            default:
                break;
        }
        const auto mode = static_cast<StartMode>(in.ConsumeIntegralInRange(0, 4));
        if (in.ConsumeIntegralInRange(0, 3) == 0) field->loadFromVariable();
        visit.startText = field->editText();
        check(visit.startText.size() == static_cast<std::size_t>(length));

        EditRequest request =
            makeEditRequest({console.screen(), fieldRow, fieldCol, 0x1F, 0x1E},
                            {command, key, insertMode, dispatchers.form}, mode,
                            [](std::uint8_t, std::uint16_t&, const std::string&) {});
        field->editField(request);
        checkText(visit, field->editText());
        check(!field->isEditing());
        if (command != cmdQuit && in.ConsumeBool()) field->storeToVariable();
    }
    return 0;
}
