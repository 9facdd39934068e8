#include "forms/picture_typing.h"

#include <optional>
#include <string>

#include "edit_fixture.h"
#include "forms/line_editor.h"
#include "text/fixed_string.h"

namespace {

const std::string phone = " 999-999-9999 ";

class PictureTypingTest : public EditFixture {
  protected:
    PictureField& field(const std::string& picture) {
        record = "";
        owned = makeStringField(picture, static_cast<std::uint8_t>(picture.size()), ' ',
                                defaultFieldOptions & ~foAutoAdvance, record);
        owned->loadFromVariable();
        return *owned;
    }
    // The value typed key by key into the line editor, then Enter.
    std::string typedInEditor(const std::string& picture, const std::string& value) {
        terminal = ScriptedTerminal(true);
        PictureField& f = field(picture);
        terminal.type(value);
        terminal.key(keys::enter);
        edit(f);
        return f.editText();
    }
    std::string typedAtOnce(const std::string& picture, const std::string& value) {
        PictureField& f = field(picture);
        EXPECT_TRUE(typeInto(f, value)) << picture;
        return f.editText();
    }
    FixedString<40> record{};
    std::unique_ptr<PictureField> owned;
};

// Whatever the editor takes key by key, typeInto lays the same way: literals
// skipped, a literal typed after its skip dropped, the case rules applied.
TEST_F(PictureTypingTest, AValueTheEditorTakesIsLaidAsTheEditorTypesIt) {
    struct Case {
        std::string picture, value, text;
    };
    const Case cases[] = {
        {phone, "8005551212", " 800-555-1212 "},
        {phone, "800-555-1212", " 800-555-1212 "},
        {phone, "555-1212", " 555-121-2    "},
        {phone, "800", " 800-   -     "},
        {" (999) 999-9999 ", "2125551212", " (212) 555-1212 "},
        {" !!!!!!!!!!!!!!!!!!!! ", "chicago", " CHICAGO              "},
        {" xxxxxxxxxxxx ", "new york-ny", " New York-Ny  "},
        {" hh:mm ", "0930", " 09:30 "},
        {" hh:mm ", "09:30", " 09:30 "},
        {" Y ", "n", " N "},
        // Pictures ending in a literal: the last one is skipped, or dropped when typed.
        {"999-", "12", "12 -"},
        {"999-", "123-", "123-"},
        {" 999- ", "123", " 123- "},
        {" 99-99- ", "1234", " 12-34- "},
        {" 99-99- ", "12-34-", " 12-34- "},
        {" 99-99- ", "12-3", " 12-3 - "},
    };
    for (const Case& c : cases) {
        for (std::uint8_t mode : {0, 1}) {
            SCOPED_TRACE(c.picture + " '" + c.value + (mode ? "' inserting" : "' overtyping"));
            insertMode = mode;
            EXPECT_EQ(typedInEditor(c.picture, c.value), c.text);
            EXPECT_EQ(typedAtOnce(c.picture, c.value), c.text);
        }
    }
}

// What only a value from outside can hold: nothing of it is lost, and the
// form refuses what the picture refuses when the field is left.
TEST_F(PictureTypingTest, AValueTheEditorWouldRefuseIsKeptWhereItStands) {
    struct Case {
        std::string value, text;
    };
    const Case cases[] = {
        {"800-5A5-1212", " 800-5A5-1212 "},   // a refused character in its place
        {"-555-1212", "    -555-1212 "},      // first digits never typed
        {"55-51212", " 55--512-12   "},       // a "-" where the picture has none, typed in
        {"800 555 1212", " 800 555 1212 "},   // more than typing holds: laid over
        {"800-555-12123", " 800-555-1212 "},  // longer than the field: cut
    };
    for (const Case& c : cases) EXPECT_EQ(typedAtOnce(phone, c.value), c.text) << c.value;

    EXPECT_EQ(typingSpan(field(phone)), 12);
    EXPECT_EQ(typingSpan(field(" (999) 999-9999 ")), 13);
    EXPECT_EQ(typingSpan(field(" !!!!!!!! ")), 8);
}

// The editor types into a numeric picture as a number (what it makes of the
// keys even depends on the insert mode); typeInto does not model that, and
// refuses such a picture, leaving the field's text as it was.
TEST_F(PictureTypingTest, ANumericPictureIsRefusedWhereTheEditorTypesANumber) {
    struct Case {
        std::string picture, value, overtyping, inserting;
    };
    const Case cases[] = {
        {" $$$9 ", "12", "   $2 ", "   $2 "},
        {" 999.99 ", "12.5", " 120.50 ", "  12.50 "},
        {" $9.99 ", "3", "  3.00 ", "  3.00 "},
        {" 9,999 ", "1234", "     0 ", "     0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + " '" + c.value + "'");
        insertMode = 0;
        EXPECT_EQ(typedInEditor(c.picture, c.value), c.overtyping);
        insertMode = 1;
        EXPECT_EQ(typedInEditor(c.picture, c.value), c.inserting);
        PictureField& f = field(c.picture);
        const std::string before = f.editText();
        EXPECT_FALSE(typeInto(f, c.value));
        EXPECT_EQ(f.editText(), before);
    }
}

TEST_F(PictureTypingTest, AValueWrittenWithoutThePicturesBlanksComesBackBetweenThem) {
    struct Case {
        const char* value;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"09:30", " 09:30 "},       {" 9:30", "  9:30 "}, {"  :", "   :   "}, {"", "   :   "},
        {"9:30", std::nullopt},      // the ':' out of place
        {"09.30", std::nullopt},     // no ':'
        {"09:30:00", std::nullopt},  // longer than the picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(layBetweenBlanks(field(" hh:mm "), c.value), c.text) << "'" << c.value << "'";
}

}  // namespace
