/*
 * Tests a one-letter field over a byte, showing Y or N. Load, store and toggle are checked
 * directly; after that, queued keys drive full visits through edit, whose result, text and
 * modified flag are compared. A visit changes the edit text and the flags, and the test stores the
 * text afterwards if the flag is set. That order matters for bytes other than 0 and 1, which
 * survive an unmodified visit.
 */
#include "forms/yes_no_field.h"

#include "edit_fixture.h"

namespace {

class YesNoFieldTest : public EditFixture {
  protected:
    // The field is loaded here, so a test has to set `value` before calling this; a later change
    // is not seen until the next load.
    std::unique_ptr<PictureField> yesNo(std::uint32_t options = defaultFieldOptions) {
        auto f = makeYesNoField(" Y ", ' ', options, value);
        f->loadFromVariable();
        return f;
    }
    std::uint8_t value = 0;
};

TEST_F(YesNoFieldTest, EveryYesNoFieldTogglesOnClick) {
    // No options are passed in, so the click behaviour checked below is added by makeYesNoField
    // itself.
    auto f = yesNo(0);
    EXPECT_TRUE(f->options & foClickExits);
    EXPECT_TRUE(f->state & fsToggleOnClick);
    EXPECT_EQ(f->width, 3);
    EXPECT_EQ(f->variableSize(), 1u);
    EXPECT_EQ(makeYesNoField("", ' ', 0, value)->picture(), "Y");
}

TEST_F(YesNoFieldTest, LoadStoreAndToggle) {
    // Of these bytes 1 alone shows as Y; 2 shows as N although it is not zero.
    const std::pair<std::uint8_t, const char*> loads[] = {{1, " Y "}, {0, " N "}, {2, " N "}};
    for (auto [byte, text] : loads) {
        value = byte;
        EXPECT_EQ(yesNo()->editText(), text) << int(byte);
    }
    auto f = yesNo();
    // Storing takes a lower-case y as yes, so text put in without the picture's case rule still
    // gives 1.
    f->editText() = " y ";
    f->storeToVariable();
    EXPECT_EQ(value, 1);
    f->editText() = " N ";
    f->storeToVariable();
    EXPECT_EQ(value, 0);

    // The toggle changes the variable directly, with no store in between. A stray 5 becomes 0
    // first, and the next toggle gives 1.
    value = 5;
    f->toggleValue();
    EXPECT_EQ(value, 0);
    f->toggleValue();
    EXPECT_EQ(value, 1);
}

TEST_F(YesNoFieldTest, KeysInTheEditor) {
    struct Case {
        std::uint8_t start;
        std::uint32_t options;
        std::vector<Key> keys;
        // cmdNone marks a key that should not end the visit; the loop then adds an Enter.
        Command ended;
        const char* text;
        bool modified;
        std::uint8_t stored;
    };
    const Key y = keyForChar('y'), n = keyForChar('n');
    // Without auto-advance a typed letter does not end the visit, which leaves room for a
    // following Enter, Ctrl-R or Esc.
    const std::uint32_t stay = defaultFieldOptions & ~foAutoAdvance;
    const std::uint32_t def = defaultFieldOptions;
    // Byte 2 with a plain Enter stays 2, because the visit is unmodified and nothing is stored;
    // typing y over it stores 1. Ctrl-R and Esc both bring back the loaded Y and clear the
    // modified flag, but after Ctrl-R the visit goes on until Enter.
    const Case cases[] = {
        {0, def, {y}, cmdAutoAdvance, " Y ", true, 1},
        {0, def, {keyForChar('Y')}, cmdAutoAdvance, " Y ", true, 1},
        {1, def, {n}, cmdAutoAdvance, " N ", true, 0},
        {1, def, {keyForChar('N')}, cmdAutoAdvance, " N ", true, 0},
        // Refused as characters: nothing changes.
        {1,
         def,
         {keys::space, keys::plus, keys::minus, keys::backspace, keys::del, keyForChar('x'),
          keys::enter},
         cmdSelect,
         " Y ",
         false,
         1},
        {2, def, {keys::enter}, cmdSelect, " N ", false, 2},
        {2, def, {y}, cmdAutoAdvance, " Y ", true, 1},
        {0, def, {keys::down}, cmdDown, " N ", false, 0},
        {0, def, {keys::tab}, cmdTab, " N ", false, 0},
        {0, def, {keys::f10}, cmdNone, " N ", false, 0},  // F10 is not bound here: ignored
        {1, stay, {n, keys::enter}, cmdSelect, " N ", true, 0},
        {1, stay, {n, keys::ctrl('R'), keys::enter}, cmdSelect, " Y ", false, 1},
        {1, stay, {n, keys::esc}, cmdQuit, " Y ", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << int(c.start) << " first key " << c.keys[0]);
        value = c.start;
        auto f = yesNo(c.options);
        for (Key k : c.keys) terminal.key(k);
        if (c.ended == cmdNone) {
            // Unbound keys never end a visit; Enter does.
            terminal.key(keys::enter);
            EXPECT_EQ(edit(*f), cmdSelect);
        } else {
            EXPECT_EQ(edit(*f), c.ended);
        }
        EXPECT_EQ(f->editText(), c.text);
        EXPECT_EQ((f->state & fsModified) != 0, c.modified);
        // The form stores a field back only when the visit modified it.
        if (f->state & fsModified) f->storeToVariable();
        EXPECT_EQ(value, c.stored);
        // Each queued key must have been used: a visit that ended too early would leave some
        // behind for the next case.
        EXPECT_EQ(terminal.pending(), 0u);
    }
}

TEST_F(YesNoFieldTest, RefusedKeysBeepOnlyWithTheBeepOption) {
    auto quiet = yesNo();
    terminal.keys({keys::space, keys::del, keys::enter});
    edit(*quiet);
    // No beep from the first visit means that the 2 counted below come from the second: one each
    // for Space and Del, none for Enter.
    EXPECT_EQ(terminal.beeps(), 0);

    auto loud = yesNo(defaultFieldOptions | foBeep);
    terminal.keys({keys::space, keys::del, keys::enter});
    edit(*loud);
    EXPECT_EQ(terminal.beeps(), 2);
}

TEST_F(YesNoFieldTest, AnIllegalCharacterBlocksLeaving) {
    auto f = yesNo();
    // Set by hand, since a load gives either Y or N.
    f->editText() = "   ";  // a blank under 'Y' is refused
    // Enter is refused with an error and the visit goes on; the y then repairs the text, and
    // auto-advance leaves without a second error.
    terminal.keys({keys::enter, keyForChar('y')});
    EXPECT_EQ(edit(*f), cmdAutoAdvance);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 27005);
    EXPECT_EQ(errors[0].message, "Illegal character entered");
    EXPECT_EQ(f->editText(), " Y ");
    // The cursor is on position 2, the one editable place, both before and after the refusal.
    EXPECT_EQ(cursorTrail(), (std::vector<int>{2, 2}));
}

TEST_F(YesNoFieldTest, InsertToggleFollowsTheSharedModeAndThePendingCommandComesFirst) {
    auto f = yesNo();
    insertMode = 1;
    // A shape that the editor does not show in either frame below, so finding it again proves that
    // it was restored.
    console.screen().setCursorShape(CursorShape::FullBlock);
    terminal.keys({keys::ins, keys::enter});
    edit(*f);
    EXPECT_EQ(insertMode, 0);
    // The first frame is drawn in insert mode, before Ins is read; the second follows the switch
    // to overtyping.
    EXPECT_EQ(terminal.frames()[0].cursorShape(), CursorShape::HalfBlock);
    EXPECT_EQ(terminal.frames()[1].cursorShape(), CursorShape::Underline);
    EXPECT_EQ(console.screen().cursorShape(), CursorShape::FullBlock);  // put back after the visit

    // A command handed in is acted on before any key is read (no key is queued).
    EXPECT_EQ(edit(*f, cmdUp), cmdUp);
    // The editing flag must not outlast the visit, even one that ended without reading a key.
    EXPECT_FALSE(f->state & fsEditing);
}

}  // namespace
