/*
 * Checks how a string field loads a record through its picture, draws the text, judges it blank
 * and lets the cursor leave. The fields here share the fixture's one record: loadFromVariable
 * fills the edit text from it and storeToVariable writes the text back. Other tests set editText
 * or state by hand, to reach one rule without a load. Drawing goes to a text screen in memory,
 * read back as characters and attributes.
 */
#include "forms/picture_field.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"
#include "text/fixed_string.h"
#include "text/strings.h"

namespace {

class PictureFieldTest : public ::testing::Test {
  protected:
    // The picture's length doubles as the field's width, so the whole picture is visible. The
    // width is an 8-bit number, which limits pictures passed here to 255 characters.
    std::unique_ptr<PictureField> field(const std::string& picture,
                                        std::uint32_t options = defaultFieldOptions,
                                        std::uint8_t padChar = ' ') {
        return makeStringField(picture, static_cast<std::uint8_t>(picture.size()), padChar, options,
                               record);
    }
    // Draws the text at row 1, column 1 and returns the cells as bytes.
    std::string draw(PictureField& f, const std::string& text, int firstVisible = 0) {
        // 0x1F is the attribute for ordinary text and 0x1E the one for control characters; the
        // tests tell the two apart by these values.
        f.drawText(screen, text, 1, 1, 0x1F, 0x1E, firstVisible, 7, buildEditMask(f));
        return screen.rowText(1).substr(0, text.size());
    }
    // Longer than the longest picture used here (32), so a cut to the picture's length can be told
    // from one made by the record's own capacity.
    FixedString<40> record{};
    TextScreen screen;
};

TEST_F(PictureFieldTest, ConstructionSetsStateFromThePicture) {
    // With no picture given, the width decides: 6 becomes six X positions, all editable.
    auto empty = makeStringField("", 6, ' ', 0, record);
    EXPECT_EQ(empty->picture(), "XXXXXX");
    EXPECT_TRUE(empty->hasNoLiterals());

    auto phone = field(" 999-999-9999 ");
    EXPECT_FALSE(phone->hasNoLiterals());
    EXPECT_EQ(phone->maxLength(), 14);
    EXPECT_EQ(phone->width, 14);
    EXPECT_EQ(phone->variableSize(), 15u);
    // Construction loads nothing; the edit text stays empty until loadFromVariable runs.
    EXPECT_TRUE(phone->editText().empty());
    EXPECT_EQ(phone->state, 0u);

    EXPECT_TRUE(field("KKKK")->isHexPicture());
    // Options are 0, so the right justification comes from the numeric picture and not from
    // foRightJustify.
    EXPECT_TRUE(field("999.99", 0)->isRightJustified());
    EXPECT_FALSE(field(" !!! ", 0)->isRightJustified());
}

TEST_F(PictureFieldTest, StringLoadsThroughThePictureAndStoresEveryPosition) {
    auto phone = field(" 999-999-9999 ");
    record = "";
    phone->loadFromVariable();
    // An empty record still yields all 14 positions with the dashes in place. Storing then writes
    // the literals too, so the record grows from length 0 to 14.
    EXPECT_EQ(phone->editText(), "    -   -     ");
    EXPECT_TRUE(phone->isBlank());
    phone->storeToVariable();
    EXPECT_EQ(record.str(), "    -   -     ");

    auto city = field(" !!!!!!!!!!!!!!!!!!!! ");
    record = "usa";
    city->loadFromVariable();
    // The value starts after the leading literal blank: 1 blank, 3 letters and 18 blanks make the
    // picture's 22 positions.
    EXPECT_EQ(city->editText(), " USA" + std::string(18, ' '));
    EXPECT_FALSE(city->isBlank());
    city->storeToVariable();
    EXPECT_EQ(record.str(), " USA" + std::string(18, ' '));

    // A value that fills the picture exactly is taken as it stands: no case rule.
    const std::string exact = " usa                  ";
    record = exact;
    city->loadFromVariable();
    EXPECT_EQ(city->editText(), exact);
}

TEST_F(PictureFieldTest, TooLongAValueIsCutInTheRecord) {
    auto name = field(" !!!!!!!!!!!!!!!!!!!!!!!!!!!!!! ");
    record = std::string(40, 'a');
    name->loadFromVariable();
    // The load itself shortens the record from 40 to 32, before any store. The cut value then
    // fills the picture exactly, which is why '!' leaves it in lower case.
    EXPECT_EQ(record.length, 32);
    EXPECT_EQ(name->editText(), std::string(32, 'a'));
}

TEST_F(PictureFieldTest, DrawShowsTheTextAsItIsWithoutPaddingOrPassword) {
    auto f = field(" !!!!!!!! ");
    EXPECT_EQ(draw(*f, " AB CD    "), " AB CD    ");
    EXPECT_EQ(screen.cell(1, 2).attr, 0x1F);
}

TEST_F(PictureFieldTest, DrawFillsTrailingBlanksOfEachSegmentWithThePadCharacter) {
    auto f = field(" 999-999-9999 ", defaultFieldOptions, '_');
    // The blank inside "5 5" has a digit after it and stays. "12 " becomes "12_", the empty last
    // group "____", and the literal blanks at both ends are not padded.
    EXPECT_EQ(draw(*f, " 5 5-12 -     "), " 5 5-12_-____ ");
}

TEST_F(PictureFieldTest, PasswordShowsBulletsForTypedPositionsOnly) {
    auto f = field(" !!!!!!!! ", defaultFieldOptions | foPassword);
    // The blank between SE and RET lies before the last typed character, so it gets a bullet too:
    // six in all. The trailing blanks stay visible as blanks.
    EXPECT_EQ(draw(*f, " SE RET   "), " \x07\x07\x07\x07\x07\x07   ");
    // A control character is hidden too, not shown in the control colour.
    EXPECT_EQ(draw(*f, " \x01        "), " \x07        ");
    EXPECT_EQ(screen.cell(1, 2).attr, 0x1F);
}

TEST_F(PictureFieldTest, ControlCharactersShowSixtyFourHigherInTheirColour) {
    auto f = field(" XXXX ");
    // Bytes 1 and 26 plus 64 give 'A' (65) and 'Z' (90). The attribute is what tells them from
    // typed letters.
    EXPECT_EQ(draw(*f, " a\x01\x1a  "), " aAZ  ");
    EXPECT_EQ(screen.cell(1, 2).attr, 0x1F);
    EXPECT_EQ(screen.cell(1, 3).attr, 0x1E);
    EXPECT_EQ(screen.cell(1, 4).attr, 0x1E);

    auto plain = field(" XXXX ", defaultFieldOptions & ~foCtrlColour);
    EXPECT_EQ(draw(*plain, " a\x01  ")[2], '\x01');
}

TEST_F(PictureFieldTest, DrawShowsTheWindowOfALongText) {
    auto f = makeStringField("XXXXXXXXXX", 4, ' ', defaultFieldOptions, record);
    // The first visible offset counts from 0: 3 skips "abc", and the width of 4 ends the window
    // after 'g'.
    f->drawText(screen, "abcdefghij", 1, 1, 0x1F, 0x1E, 3, 7, buildEditMask(*f));
    EXPECT_EQ(screen.rowText(1).substr(0, 6), "defg  ");
}

TEST_F(PictureFieldTest, HiddenWritesBlanks) {
    auto f = field(" !!! ", defaultFieldOptions | foHidden);
    EXPECT_EQ(draw(*f, " ABC "), "     ");
}

TEST_F(PictureFieldTest, TidyTrimsOnlyPicturesWithoutLiterals) {
    auto plain = field("XXXXXX");
    plain->editText() = "  ab  ";
    plain->tidyText();
    EXPECT_EQ(plain->editText(), "ab");

    auto framed = field(" !!!! ");
    // Trimming here would move the letters away from the picture positions they belong to.
    framed->editText() = "  AB  ";
    framed->tidyText();
    EXPECT_EQ(framed->editText(), "  AB  ");
}

TEST_F(PictureFieldTest, BlankLooksAtEditablePositionsAndTheNoValueFlag) {
    auto f = field("-XX-");
    f->editText() = "-  -";
    EXPECT_TRUE(f->isBlank());
    f->editText() = "- x-";
    EXPECT_FALSE(f->isBlank());
    // The flag outweighs the text: the 'x' is still there, yet the field counts as blank.
    f->state |= fsNoValue;
    EXPECT_TRUE(f->isBlank());
}

TEST_F(PictureFieldTest, CanLeaveHonoursFirstAndLastFieldFlags) {
    auto f = field(" !!! ");
    // 40 and 41 are bare command numbers: 40 is held back on the last field like the forward
    // moves, 41 on the first field like the backward ones.
    const Command forwards[] = {cmdAutoAdvance, cmdSelect, cmdRight, cmdWordRight,
                                cmdTab,         cmdDown,   40};
    const Command backwards[] = {cmdLeft, cmdWordLeft, cmdBackTab, cmdUp, 41};
    EXPECT_FALSE(f->canLeave(cmdNone));
    EXPECT_TRUE(f->canLeave(cmdQuit));
    // Assigned rather than or-ed, so one flag is tested at a time; each blocks its own direction
    // and leaves the other open.
    f->state = fsLastField;
    for (Command c : forwards) EXPECT_FALSE(f->canLeave(c)) << c;
    for (Command c : backwards) EXPECT_TRUE(f->canLeave(c)) << c;
    f->state = fsFirstField;
    for (Command c : forwards) EXPECT_TRUE(f->canLeave(c)) << c;
    for (Command c : backwards) EXPECT_FALSE(f->canLeave(c)) << c;
    EXPECT_TRUE(f->canLeave(cmdSave));
}

}  // namespace
