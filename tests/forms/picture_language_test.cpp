/*
 * Tests the rules of the picture language one function at a time, without screen or keys.
 * checkPictureChar judges and recases a single character; the mask, merge, strip and
 * illegal-position tests then apply a whole picture to a text. The fields serve as carriers of a
 * picture and its options, and their record is never loaded or stored. Positions count from 1, and
 * 0 from firstIllegalPosition means that nothing was refused.
 */
#include <gtest/gtest.h>

#include "forms/picture_field.h"
#include "text/fixed_string.h"
#include "text/strings.h"

namespace {

// Acceptance and the resulting character are checked separately, because a refused character can
// still be recased: 'g' under 'K' is refused and yet comes back as 'G'.
struct CharCase {
    char picture;
    std::uint8_t ch;
    // Matters for 'x', which capitalises after a blank or '-' but not after a letter or 255.
    std::uint8_t previous;
    bool accepted;
    std::uint8_t after;  // the character once the case rule ran
};

class PictureLanguage : public ::testing::Test {
  protected:
    std::unique_ptr<PictureField> field(const std::string& picture,
                                        std::uint32_t options = defaultFieldOptions) {
        return makeStringField(picture, static_cast<std::uint8_t>(picture.size()), ' ', options,
                               record);
    }
    FixedString<60> record{};
};

TEST_F(PictureLanguage, AcceptsAndChangesCaseByPictureCharacter) {
    // A literal such as '-' accepts no character, not even itself. Blanks pass under '9', 'a' and
    // '#' but not under 'Y' or 'B'. Of the bytes above 127, 'a' takes 130 and 160 and refuses 155.
    const CharCase cases[] = {
        {'Y', 'y', ' ', true, 'Y'},  {'Y', ' ', ' ', false, ' '},
        {'B', ' ', ' ', false, ' '}, {'B', 't', ' ', true, 'T'},
        {'9', ' ', ' ', true, ' '},  {'a', ' ', ' ', true, ' '},
        {'#', ' ', ' ', true, ' '},  {'#', '-', ' ', true, '-'},
        {'9', 'a', ' ', false, 'a'}, {'x', 'b', ' ', true, 'B'},
        {'x', 'b', 'a', true, 'b'},  {'x', 'b', '-', true, 'B'},
        {'x', 'b', 255, true, 'b'},  {'!', 'q', 'a', true, 'Q'},
        {'L', 'Q', ' ', true, 'q'},  {'l', '1', ' ', false, '1'},
        {'a', 130, ' ', true, 130},  {'a', 155, ' ', false, 155},
        {'a', 160, ' ', true, 160},  {'A', 130, ' ', true, upperCaseChar(130)},
        {'K', 'f', ' ', true, 'F'},  {'K', 'g', ' ', false, 'G'},
        {'E', 'e', ' ', true, 'E'},  {'t', 'p', ' ', true, 'p'},
        {'t', 'x', ' ', false, 'x'}, {'e', 'm', ' ', true, 'm'},
        {'X', 1, ' ', true, 1},      {'-', '-', ' ', false, '-'},
        {'5', 200, ' ', true, 200},
    };
    for (const CharCase& c : cases) {
        // The check rewrites the character in place, so each constant case hands it a copy.
        std::uint8_t ch = c.ch;
        EXPECT_EQ(checkPictureChar(c.picture, ch, c.previous, true), c.accepted)
            << "picture '" << c.picture << "' char " << int(c.ch);
        EXPECT_EQ(ch, c.after) << "picture '" << c.picture << "' char " << int(c.ch);
    }
}

TEST_F(PictureLanguage, CheckWithoutTheRuleLeavesTheCharacterAlone) {
    std::uint8_t ch = 'y';
    EXPECT_TRUE(checkPictureChar('Y', ch, ' ', false));
    EXPECT_EQ(ch, 'y');
}

TEST_F(PictureLanguage, EditMaskMarksTheSegmentsOfThePhonePicture) {
    auto f = field(" 999-999-9999 ");
    const EditMask mask = buildEditMask(*f);
    std::string marks;
    // The loop runs two places past the 14-position picture to show that the mask is unset there
    // as well; place 14 is the closing literal blank.
    for (int i = 1; i <= 16; ++i) marks += mask[i] ? 'e' : '.';
    EXPECT_EQ(marks, ".eee.eee.eeee...");
}

TEST_F(PictureLanguage, MergeLaysTheValueIntoEditablePositions) {
    EXPECT_EQ(mergeIntoPicture("5551234567", *field(" 999-999-9999 ")), " 555-123-4567 ");
    EXPECT_EQ(mergeIntoPicture("", *field(" 999-999-9999 ")), "    -   -     ");
    EXPECT_EQ(mergeIntoPicture("usa", *field(" !!!!!! ")), " USA    ");
    // Previous character 255: x never capitalises here.
    EXPECT_EQ(mergeIntoPicture("bob", *field("xxxx")), "bob ");
    // Right justification puts the two spare blanks in front of the value.
    EXPECT_EQ(mergeIntoPicture("ab", *field("XXXX", foRightJustify)), "  ab");
    // Three editable positions take "too"; the other nine characters are dropped and the closing
    // bracket stays.
    EXPECT_EQ(mergeIntoPicture("toolongvalue", *field("(!!!)")), "(TOO)");
}

TEST_F(PictureLanguage, StripLiteralsKeepsEditablePositions) {
    EXPECT_EQ(stripLiterals(" Y ", *field(" Y ")), "Y");
    EXPECT_EQ(stripLiterals(" 555-123-4567 ", *field(" 999-999-9999 ")), "5551234567");
    // A text whose length differs from the picture is returned as it is.
    EXPECT_EQ(stripLiterals(" Y  ", *field(" Y ")), " Y  ");
}

TEST_F(PictureLanguage, FirstIllegalPositionFindsRefusedCharacters) {
    auto phone = field(" 999-999-9999 ");
    EXPECT_EQ(firstIllegalPosition(*phone, " 555-123-4567 "), 0);
    EXPECT_EQ(firstIllegalPosition(*phone, "    -   -     "), 0);
    // 'x' stands at position 7 and 'y' at 12; the search reports the first.
    EXPECT_EQ(firstIllegalPosition(*phone, " 555-1x3-45y7 "), 7);
    // Literals are not checked; a blank under 'Y' is refused.
    EXPECT_EQ(firstIllegalPosition(*field("-Y-"), "xYx"), 0);
    EXPECT_EQ(firstIllegalPosition(*field(" Y "), "   "), 2);
}

TEST_F(PictureLanguage, NumericPictures) {
    // Digits alone do not make a picture numeric: the phone picture is full of 9s and is still
    // refused.
    EXPECT_FALSE(isNumericPicture(*field(" 999-999-9999 ")));
    EXPECT_TRUE(isNumericPicture(*field("999.99")));
    EXPECT_TRUE(isNumericPicture(*field("$$9")));
    EXPECT_TRUE(isNumericPicture(*field("9,999")));
    EXPECT_TRUE(isNumericPicture(*field("KKKK")));  // a hex picture counts
    // The value is lined up on the decimal point: "12" goes right-aligned into three places, "5"
    // left-aligned into two, and the "$$" literals stay.
    EXPECT_EQ(mergeIntoPicture("12.5", *field("$$999.99")), "$$ 12.5 ");
}

}  // namespace
