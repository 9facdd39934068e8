#include "forms/navigation.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/picture_field.h"
#include "screen/text_screen.h"
#include "screen/window.h"
#include "text/fixed_string.h"

namespace {

// Seven fields in reading order; rows 3 and 6 hold two fields each, row 5 none.
//   row 1: A(col 5)      row 2: B(col 5)      row 3: C(col 5)  D(col 13)
//   row 4: E(col 5)      row 6: F(col 5)  G(col 13)
// Every field is 4 wide with a 3-wide prompt at column 1.
enum { A, B, C, D, E, F, G };

struct NavigationTest : ::testing::Test {
    FixedString<4> values[7]{};
    std::vector<std::unique_ptr<PictureField>> records;
    Navigation nav{records};

    NavigationTest() {
        const int rows[] = {1, 2, 3, 3, 4, 6, 6};
        const int cols[] = {5, 5, 5, 13, 5, 5, 13};
        for (int i = 0; i < 7; ++i) {
            records.push_back(makeStringField("XXXX", 4, ' ', 0, values[i]));
            FormField& f = *records[i];
            f.id = static_cast<std::uint16_t>(i);
            f.row = f.promptRow = static_cast<std::uint16_t>(rows[i]);
            f.col = static_cast<std::uint16_t>(cols[i]);
            f.promptCol = static_cast<std::uint16_t>(cols[i] - 4);
            f.promptLength = 3;
            f.width = 4;
        }
        at(A);
    }
    // Current field with its cursor at a window column.
    void at(int field, int column = 0) {
        nav.setTarget(field);
        nav.makeTargetCurrent();
        nav.clearTarget();
        FormField& f = *records[field];
        f.cursorColumn = static_cast<std::uint8_t>(column ? column - f.col + 1 : 1);
    }
};

TEST_F(NavigationTest, MovesFollowListOrderRowsAndCursorColumn) {
    struct Case {
        const char* name;
        int from, column;  // column 0: the cursor on the field's first column
        void (Navigation::*move)();
        int expected;
    };
    const Case cases[] = {
        {"next stays in the row", C, 0, &Navigation::nextField, D},
        {"next wraps to the first", G, 0, &Navigation::nextField, A},
        {"previous wraps to the last", A, 0, &Navigation::previousField, G},
        {"first", E, 0, &Navigation::firstField, A},
        {"last", B, 0, &Navigation::lastField, G},
        {"down, cursor left of D", B, 12, &Navigation::fieldBelow, C},
        {"down, cursor under D", B, 13, &Navigation::fieldBelow, D},
        {"down from D to the only field of row 4", D, 0, &Navigation::fieldBelow, E},
        {"down skips the empty row", E, 14, &Navigation::fieldBelow, G},
        {"down from the last row wraps to the first", G, 0, &Navigation::fieldBelow, A},
        {"up from D to the only field of row 2", D, 0, &Navigation::fieldAbove, B},
        {"up by the cursor column into a shared row", E, 16, &Navigation::fieldAbove, D},
        {"up from the first row wraps to the last, by column", A, 13, &Navigation::fieldAbove, G},
        {"up from the first row wraps, left column", A, 5, &Navigation::fieldAbove, F},
    };
    for (const Case& c : cases) {
        at(c.from, c.column);
        (nav.*c.move)();
        EXPECT_EQ(nav.target(), c.expected) << c.name;
        EXPECT_EQ(nav.current(), c.from) << c.name << ": the current field stays";
    }
}

// The form adds its fields one by one; every addition may move the list.
TEST_F(NavigationTest, FieldsAddedLaterAreSeenWhereTheyNowStand) {
    FixedString<4> more[40]{};
    for (int i = 0; i < 40; ++i) {
        records.push_back(makeStringField("XXXX", 4, ' ', 0, more[i]));
        records.back()->row = static_cast<std::uint16_t>(7 + i);
        records.back()->col = 5;
    }
    EXPECT_EQ(nav.count(), 47);
    EXPECT_EQ(nav.fieldById(46), records[46].get());
    at(G);
    nav.fieldBelow();
    EXPECT_EQ(nav.target(), 7);
    nav.lastField();
    EXPECT_EQ(nav.target(), 46);
}

TEST_F(NavigationTest, PageMovesPickTheEndRowsByCursorColumn) {
    at(C, 5);
    nav.pageMove(+1);
    EXPECT_EQ(nav.target(), F);
    at(D, 13);
    nav.pageMove(+1);
    EXPECT_EQ(nav.target(), G);
    nav.pageMove(-1);
    EXPECT_EQ(nav.target(), A);
}

TEST_F(NavigationTest, WithoutWrappingTheEndsStay) {
    nav.setWrapping(wrapNever);
    at(G);
    nav.nextField();
    EXPECT_EQ(nav.target(), G);
    at(A);
    nav.previousField();
    EXPECT_EQ(nav.target(), A);
}

TEST_F(NavigationTest, FieldAtRowSearchesFromTheCurrentField) {
    struct Case {
        int from, row, expected;
    };
    const Case cases[] = {
        {A, 5, F},  // first field below with a row of at least 5
        {A, 3, C},  // the run's first field at A's column
        {G, 1, A},  // backwards
        {G, 2, B},
        {D, 3, Navigation::none},  // the current row
        {F, 7, Navigation::none},  // past the end lands on G, in F's own row
        {B, 0, A},                 // before the start: the first field
    };
    for (const Case& c : cases) {
        at(c.from);
        nav.fieldAtRow(c.row);
        EXPECT_EQ(nav.target(), c.expected) << "from " << c.from << " to row " << c.row;
    }
}

TEST_F(NavigationTest, FieldByIdAndPrepare) {
    EXPECT_EQ(nav.fieldById(D), records[D].get());
    EXPECT_EQ(nav.fieldById(7), nullptr);
    EXPECT_EQ(nav.fieldById(-1), nullptr);

    records[B]->state = fsFirstField | fsLastField | fsModified;
    nav.markDrawn();
    EXPECT_FALSE(nav.prepared());
    nav.prepareFields(nullptr);
    EXPECT_TRUE(nav.prepared());
    EXPECT_EQ(nav.firstRow(), 1);
    EXPECT_EQ(nav.lastRow(), 6);
    EXPECT_EQ(records[B]->state, fsModified);
    EXPECT_EQ(nav.screenOptions() & soDrawn, 0);
}

// Clicks go through a framed window with a right scroll bar: interior
// columns 11..50, rows 6..12; the bar is column 51, its arrows rows 6 and 12.
struct ClickTest : NavigationTest {
    TextScreen screen;
    Window window{screen, Rect{11, 6, 50, 12}, ColourScheme{}, woFramed};
    ClickTest() {
        window.addScrollBar(BarSide::Right, 0, 0);
        nav.prepareFields(&window);
    }
    // Screen cell of a window-relative position.
    ClickResult click(int row, int col) {
        return nav.classifyClick(cmdMouseClick, window, 6 + row - 1, 11 + col - 1);
    }
};

TEST_F(ClickTest, ClicksOnPromptsAreasAndEmptySpace) {
    struct Case {
        const char* name;
        int row, col;
        ClickResult result;
        int target;
    };
    const Case cases[] = {
        {"prompt of another field", 3, 10, ClickResult::onOtherField, D},
        {"area of another field", 4, 8, ClickResult::onOtherField, E},
        {"the current field's prompt", 2, 1, ClickResult::onCurrentField, Navigation::none},
        {"the current field's area", 2, 5, ClickResult::onCurrentField, Navigation::none},
        {"between prompt and field", 3, 4, ClickResult::none, Navigation::none},
        {"an empty row", 5, 5, ClickResult::none, Navigation::none},
    };
    for (const Case& c : cases) {
        at(B);
        nav.setTarget(G);  // a click that finds nothing leaves no target
        EXPECT_EQ(click(c.row, c.col), c.result) << c.name;
        EXPECT_EQ(nav.target(), c.target) << c.name;
    }
    at(B);
    EXPECT_EQ(nav.classifyClick(cmdSelect, window, 7, 15), ClickResult::none) << "not a click";
    EXPECT_EQ(nav.classifyClick(cmdMouseClick, window, 5, 20), ClickResult::none) << "frame";
    EXPECT_EQ(nav.target(), Navigation::none);
}

TEST_F(ClickTest, ScrollBarArrowsAndTrack) {
    at(D, 14);
    EXPECT_EQ(nav.classifyClick(cmdMouseClick, window, 12, 51), ClickResult::none);
    EXPECT_EQ(nav.target(), G) << "down arrow: the last row under the cursor column";
    at(D, 14);
    EXPECT_EQ(nav.classifyClick(cmdMouseClick, window, 6, 51), ClickResult::none);
    EXPECT_EQ(nav.target(), A) << "up arrow: the first row";

    // The track is rows 7..11 for the rows 1..6; its fourth cell stands for
    // row 5, so from A the click goes to the first field at row 5 or below.
    at(A);
    EXPECT_EQ(window.hitTest(10, 51).value, 5);
    EXPECT_EQ(nav.classifyClick(cmdMouseClick, window, 10, 51), ClickResult::none);
    EXPECT_EQ(nav.target(), F);
    at(A);
    nav.classifyClick(cmdMouseClick, window, 7, 51);
    EXPECT_EQ(nav.target(), Navigation::none) << "the track's top stands for the current row";
}

TEST_F(ClickTest, ArrowsMoveOnlyWithTheScrollOption) {
    nav.setScreenOptions(nav.screenOptions() & static_cast<std::uint8_t>(~soScrollToEnds));
    at(D);
    nav.classifyClick(cmdMouseClick, window, 12, 51);
    EXPECT_EQ(nav.target(), Navigation::none);
}

TEST(NavigationShowField, CursorOnTheFirstEditablePositionAndSliderOnTheRow) {
    TextScreen screen;
    Window window{screen, Rect{11, 6, 50, 12}, ColourScheme{}, woFramed};
    window.addScrollBar(BarSide::Right, 1, 6);
    FixedString<14> phone{};
    FixedString<3> dashes{};
    std::vector<std::unique_ptr<PictureField>> fields;
    fields.push_back(makeStringField(" 999-999-9999 ", 14, ' ', defaultFieldOptions, phone));
    fields.push_back(makeStringField("---", 3, ' ', defaultFieldOptions, dashes));
    fields.push_back(makeStringField(" 999-999-9999 ", 14, ' ', defaultFieldOptions, phone));
    auto& field = fields[0];
    auto& literal = fields[1];
    auto& wide = fields[2];
    field->row = 4;
    field->col = 20;
    literal->row = 1;
    literal->col = 1;
    wide->row = 1;
    wide->col = 30;  // ends at column 43, beyond the 40-wide interior

    Navigation nav{fields};
    nav.setTarget(0);
    nav.makeTargetCurrent();
    EXPECT_EQ(nav.showField(*field, window), 0);
    EXPECT_EQ(screen.cursorRow(), 9);
    EXPECT_EQ(screen.cursorCol(), 31);
    EXPECT_EQ(window.scrollBar(BarSide::Right)->value, 4);

    EXPECT_EQ(nav.showField(*literal, window), errCannotShowField);
    EXPECT_EQ(nav.showField(*wide, window), errCannotShowField);
    EXPECT_EQ(screen.cursorCol(), 31) << "a failed showField leaves the cursor";
}

}  // namespace
