/*
 * Tests a field that edits a time held as seconds since midnight, where -1 means no time. The
 * first tests call load, store and validateValue directly. The later ones queue keys on the
 * fixture's terminal and run a whole visit through edit, which validates on leaving and reports
 * refusals in errors. A refused value keeps the visit going, so those key sequences need an Esc to
 * end it.
 */
#include "forms/time_field.h"

#include "edit_fixture.h"

namespace {

class TimeFieldTest : public EditFixture {
  protected:
    // Equal bounds, as in the default 0 and 0, switch the range check off.
    std::unique_ptr<PictureField> timeField(std::int32_t low = 0, std::int32_t high = 0) {
        return makeTimeField(" hh:mm ", ' ', defaultFieldOptions, low, high, value);
    }
    std::int32_t value = 0;
};

TEST_F(TimeFieldTest, LoadsAndStoresThroughTheTimePicture) {
    auto f = timeField();
    EXPECT_EQ(f->width, 7);
    EXPECT_EQ(f->variableSize(), 4u);
    // Zero is midnight, a real time, and must not be mistaken for a blank field.
    value = 0;
    f->loadFromVariable();
    EXPECT_EQ(f->editText(), " 00:00 ");
    EXPECT_FALSE(f->isBlank());

    value = -1;
    f->loadFromVariable();
    EXPECT_EQ(f->editText(), "   :   ");
    EXPECT_TRUE(f->state & fsNoValue);
    EXPECT_TRUE(f->isBlank());

    // Sixty minutes carry into the hour: 12 * 3600 + 60 * 60 = 46800, which is 13:00. Storing a
    // time also clears the no-value flag left by the load of -1.
    f->editText() = " 12:60 ";
    f->storeToVariable();
    EXPECT_EQ(value, 46800);
    EXPECT_FALSE(f->state & fsNoValue);
    f->editText() = "   :   ";
    f->storeToVariable();
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(f->state & fsNoValue);
}

TEST_F(TimeFieldTest, EmptyPictureAndEqualBounds) {
    // An empty picture falls back to one with seconds. The equal bounds of 500 are reset to 0, so
    // they do not demand exactly that time.
    auto f = makeTimeField("", ' ', 0, 500, 500, value);
    EXPECT_EQ(f->picture(), "hh:mm:ss");
    EXPECT_EQ(f->width, 8);
    EXPECT_EQ(f->lowBound, 0);
    EXPECT_EQ(f->highBound, 0);
}

TEST_F(TimeFieldTest, ValidatesTimesAndTheRange) {
    struct Case {
        std::int32_t low, high;
        const char* text;
        std::uint16_t code;  // 0 = valid
    };
    // The range 3600 to 7200 is 01:00 to 02:00, so 00:59 (3540) and 03:00 (10800) fall outside. A
    // wholly blank time is valid without a range but invalid with one; a half-blank time is
    // invalid even without one.
    const Case cases[] = {
        {0, 0, " 12:30 ", 0},
        {0, 0, " 24:00 ", errInvalidTime},
        {0, 0, " 12:60 ", 0},
        {0, 0, "   :30 ", errInvalidTime},
        {0, 0, " 12:   ", errInvalidTime},
        {0, 0, "   :   ", 0},
        {3600, 7200, " 03:00 ", errOutOfRange},
        {3600, 7200, " 00:59 ", errOutOfRange},
        {3600, 7200, " 01:30 ", 0},
        {3600, 7200, "   :   ", errInvalidTime},
    };
    for (const Case& c : cases) {
        auto f = timeField(c.low, c.high);
        f->editText() = c.text;
        std::uint16_t code = 0;
        std::string message;
        EXPECT_EQ(f->validateValue(code, message), c.code == 0) << c.text;
        // For a valid text the code and message are not compared.
        if (c.code == 0) continue;
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(message, c.code == errInvalidTime ? "Invalid time" : "Value not in valid range");
    }
}

TEST_F(TimeFieldTest, BlankingBothGroupsStoresNoTime) {
    auto f = timeField();
    value = 45000;
    f->loadFromVariable();
    // Ctrl-Y empties hours and minutes together, so Enter finds a blank time rather than a
    // half-blank one and no error is raised.
    terminal.keys({keys::ctrl('Y'), keys::enter});
    EXPECT_EQ(edit(*f), cmdSelect);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(f->state & fsModified);
    f->storeToVariable();
    EXPECT_EQ(value, -1);
}

TEST_F(TimeFieldTest, HalfBlankTimeIsRefusedAndTheCursorGoesBackToTheLeavingKey) {
    auto f = timeField();
    value = 45000;  // 12:30
    f->loadFromVariable();
    // Blank the hours, walk to the second minute digit, try to leave, then give up.
    terminal.keys({keys::ctrlEnd, keys::right, keys::right, keys::right, keys::enter, keys::esc});
    EXPECT_EQ(edit(*f), cmdQuit);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 27001);
    EXPECT_EQ(errors[0].message, "Invalid time");
    EXPECT_EQ(errors[0].origin, origin);
    // The screen waiting for Esc shows the refused text with the cursor where Enter was pressed.
    EXPECT_EQ(terminal.lastFrame().rowText(row).substr(col - 1, 7), "   :30 ");
    // Position 6 is the second minute digit in " hh:mm ". The three Right keys go from 2 to 3,
    // over the colon to 5, then to 6.
    EXPECT_EQ(cursorTrail().back(), 6);
    // Esc brings back the loaded text and drops the modified flag along with the blanked hours.
    EXPECT_EQ(f->editText(), " 12:30 ");
    EXPECT_FALSE(f->state & fsModified);
}

TEST_F(TimeFieldTest, TypedTimesAreCheckedOnLeaving) {
    struct Case {
        std::int32_t low, high;
        const char* typed;
        std::uint16_t error;  // 0 = accepted
        std::int32_t stored;
    };
    const Case cases[] = {
        {0, 0, "2400", 27001, 0},       {0, 0, "1260", 0, 46800},      {0, 0, "0930", 0, 34200},
        {3600, 7200, "0300", 27002, 0}, {3600, 7200, "0130", 0, 5400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The list of errors outlives each pass, so it is emptied before the next count.
        errors.clear();
        value = -1;
        auto f = timeField(c.low, c.high);
        f->loadFromVariable();
        // Overtyping, whatever mode an earlier visit left in the shared variable.
        insertMode = 0;
        terminal.type(c.typed);
        // No Enter is queued: the fourth digit fills the field and auto-advance tries to leave. If
        // the time is refused, the visit waits for another key, and Esc supplies it.
        if (c.error != 0) terminal.key(keys::esc);
        const Command ended = edit(*f);
        if (c.error != 0) {
            EXPECT_EQ(ended, cmdQuit);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].code, c.error);
            // The stored value is not looked at after a refusal, so the 0 in those cases is a
            // filler.
            continue;
        }
        EXPECT_EQ(ended, cmdAutoAdvance);
        EXPECT_TRUE(errors.empty());
        f->storeToVariable();
        EXPECT_EQ(value, c.stored);
    }
}

}  // namespace
