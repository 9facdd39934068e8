/*
 * Drives the fixture's form with scripted keys and clicks and checks how a run ended: the last
 * command, the current field, the errors heard, the cursor cell and what the record holds. Input
 * is queued before form.process(), which reads it until something ends the run, so a case whose
 * input leaves the form waiting puts Esc or F10 behind it. Tables of cases share one form and one
 * record, so the loops call build() again and reset the record's values they depend on. Positions
 * are given in window coordinates and turned into screen cells for clicks and for reading frames.
 */
#include "forms/entry_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/entry_fixture.h"

namespace {

// Screen cell of a window position, for clicks.
struct ScreenCell {
    int row, col;
};
// Turns a window position into the screen cell a click needs: at(1, 22) is row 10, column 34.
constexpr ScreenCell at(int row, int col) {
    return {screenRow(row), screenCol(col)};
}
// Row 7 lies between the fields on rows 1 to 5 and the fixed text on row 9, so a click here meets
// neither a field nor a prompt.
constexpr ScreenCell emptySpace = at(7, 40);
// Given in screen coordinates, because the bar stands on the frame, one column right of the
// interior that at() counts in.
constexpr ScreenCell barDownArrow = {18, 68};

std::string blanks(int n) {
    return std::string(n, ' ');
}

// ---- leaving a field -------------------------------------------------------

TEST_F(EntryFormTest, BlankRequiredFieldCannotBeLeftByMovingOrClicking) {
    struct Case {
        const char* name;
        std::function<void(ScriptedTerminal&)> input;
        int preEdits;  // a refused key enters the field again; a refused click does not
    };
    const Case cases[] = {
        {"Enter", [](ScriptedTerminal& t) { t.key(keys::enter); }, 2},
        {"Tab", [](ScriptedTerminal& t) { t.key(keys::tab); }, 2},
        {"Down", [](ScriptedTerminal& t) { t.key(keys::down); }, 2},
        {"Up", [](ScriptedTerminal& t) { t.key(keys::up); }, 2},
        {"click on another field",
         [](ScriptedTerminal& t) { t.click(at(1, 22).row, at(1, 22).col); }, 1},
        {"click on the scroll bar",
         [](ScriptedTerminal& t) { t.click(barDownArrow.row, barDownArrow.col); }, 1},
    };
    for (const Case& c : cases) {
        build();
        // The record's password is never filled in this test, so the required check has something
        // to refuse in each case.
        startAt(fPassword);
        // The terminal's count runs on through the cases while build() clears the other counters,
        // so the difference is what gets checked.
        const int beeps = terminal.beeps();
        c.input(terminal);
        // The refusal leaves the form waiting in the password field. Esc ends the run because it
        // is not held to the required check.
        terminal.key(keys::esc);
        form.process();
        EXPECT_EQ(form.lastCommand(), cmdQuit) << c.name;
        EXPECT_EQ(form.currentFieldId(), fPassword) << c.name;
        EXPECT_EQ(errors, std::vector<std::uint16_t>{errFieldRequired}) << c.name;
        // The fixture's error handler beeps once per error, so a difference of 1 also shows that
        // the form adds no beep of its own.
        EXPECT_EQ(terminal.beeps() - beeps, 1) << c.name;
        EXPECT_EQ(entered.size(), static_cast<std::size_t>(c.preEdits)) << c.name;
        EXPECT_EQ(form.buildStatus(), 0) << c.name << ": the loop's errors are not kept";
        // No startAt() here: had the refused move been kept as the target, this run would begin on
        // another field.
        terminal.key(keys::esc);
        form.process();
        EXPECT_EQ(form.currentFieldId(), fPassword) << c.name << ": the refused move is forgotten";
    }
}

TEST_F(EntryFormTest, EscAndApplicationCommandsEndWithoutTheRequiredCheck) {
    // F10 means cmdSave because the fixture binds it, which makes it stand for a command of the
    // application.
    const std::pair<Key, Command> cases[] = {{keys::esc, cmdQuit}, {keys::f10, cmdSave}};
    for (const auto& [key, command] : cases) {
        build();
        startAt(fPassword);
        terminal.key(key);
        form.process();
        EXPECT_EQ(form.lastCommand(), command);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(record.password.str(), "") << "nothing typed, nothing stored";
    }
}

TEST_F(EntryFormTest, EntryCommandChoosesWhereTheCursorStarts) {
    struct Case {
        const char* name;
        int start;
        std::vector<Key> keys;
        // The field id expected at the end and the cursor's window column. Fields begin at column
        // 20 with a literal blank, so 21 is the first editable position. NAME's twelve masks end
        // at 32, and PHONE's last group of four digits begins at 20 + 9 = 29.
        int field, cursorCol;
    };
    const Case cases[] = {
        {"Enter: the first editable position", fName, {keys::enter}, fPhone, 21},
        {"Left out of a field: its last editable position", fPhone, {keys::left}, fName, 32},
        {"Shift-Tab: the start of the last segment", fPassword, {keys::shiftTab}, fPhone, 29},
        {"a click on empty space keeps the cursor", fName, {keys::end, keys::mouseLeft}, fName, 24},
        {"a refused Enter keeps the cursor",
         fPassword,
         {keys::space, keys::space, keys::enter},
         fPassword,
         23},
    };
    for (const Case& c : cases) {
        // Blank just for the case that must be refused. The Shift-Tab case also starts on the
        // password and needs it filled, or it could not leave.
        record.password = c.start == fPassword && c.field == fPassword ? "" : "SECRET";
        build();
        startAt(c.start);
        for (Key k : c.keys) {
            // A key alone carries no position, so mouseLeft in the table stands for a click on the
            // empty cell.
            if (k == keys::mouseLeft)
                terminal.click(emptySpace.row, emptySpace.col);
            else
                terminal.key(k);
        }
        terminal.key(keys::esc);
        form.process();
        EXPECT_EQ(form.currentFieldId(), c.field) << c.name;
        // Ids count from 0 and the fields stand on rows 1 to 5 in the same order, hence the + 1.
        // The last frame is the screen that waited for the final Esc.
        EXPECT_EQ(terminal.lastFrame().cursorRow(), screenRow(c.field + 1)) << c.name;
        EXPECT_EQ(terminal.lastFrame().cursorCol(), screenCol(c.cursorCol)) << c.name;
    }
}

// ---- Ctrl-Enter --------------------------------------------------------------

TEST_F(EntryFormTest, DoneWithEveryFieldValidEndsAndTheFormResumes) {
    // Ctrl-Enter checks all the fields, not just the current one, so a blank password would stop
    // it although PHONE is current.
    record.password = "SECRET";
    build();
    startAt(fPhone);
    terminal.key(keys::ctrlEnter);
    form.process();
    EXPECT_EQ(form.lastCommand(), cmdDone);
    EXPECT_TRUE(errors.empty());

    // Without a new target the form resumes on PHONE, where Ctrl-Enter ended it.
    terminal.key(keys::esc);
    form.process();
    EXPECT_EQ(form.lastCommand(), cmdQuit);
    EXPECT_EQ(entered, (std::vector<int>{fPhone, fPhone})) << "each process enters the field anew";
}

TEST_F(EntryFormTest, DoneWithAFailingFieldBeepsAndMovesThere) {
    struct Case {
        const char* name;
        const char* password;
        TimeOfDay start;
        int failing;
        std::uint16_t code;
    };
    // Each case leaves one field at fault. In the second the password is filled, so the check
    // passes it and reaches the time: 25 * 3600 is 90000 seconds, and a day has 86400.
    const Case cases[] = {
        {"required field blank", "", 0, fPassword, errFieldRequired},
        {"time out of the day", "SECRET", 25 * 3600, fStart, errInvalidTime},
    };
    for (const Case& c : cases) {
        record.password = c.password;
        record.start = c.start;
        build();
        const int beeps = terminal.beeps();
        // A failed Ctrl-Enter does not end the run, so Esc follows it.
        terminal.keys({keys::ctrlEnter, keys::esc});
        form.process();
        EXPECT_EQ(form.lastCommand(), cmdQuit) << c.name;
        EXPECT_EQ(errors, std::vector<std::uint16_t>{c.code}) << c.name;
        EXPECT_EQ(terminal.beeps() - beeps, 1) << c.name;
        EXPECT_EQ(form.currentFieldId(), c.failing) << c.name;
        EXPECT_EQ(terminal.lastFrame().cursorRow(), screenRow(c.failing + 1)) << c.name;
        EXPECT_EQ(terminal.lastFrame().cursorCol(), screenCol(21)) << c.name;
    }
}

// The form's own field errors and its editors' reach the handler one way:
// with the form's origin, the field code and its message.
TEST_F(EntryFormTest, EveryFieldErrorReachesTheHandlerTheSameWay) {
    struct Heard {
        std::uint8_t origin;
        std::uint16_t code;
        std::string message;
        // EXPECT_EQ on the two vectors compares their elements with this.
        bool operator==(const Heard&) const = default;
    };
    build();
    std::vector<Heard> heard;
    // Must come after build(), which installs the fixture's own handler and would replace this
    // one.
    form.setErrorHandler(
        [&heard](std::uint8_t origin, std::uint16_t& code, const std::string& message) {
            heard.push_back({origin, code, message});
        });
    startAt(fStart);
    // The four digits read as 25:00, which is no time of day.
    terminal.type("2500");  // the field is full: leaving it is tried at once
    terminal.key(keys::esc);
    form.process();
    startAt(fPassword);
    // Up tries to leave the blank password and is refused with the form's own error, where the
    // time above failed in the editor.
    terminal.keys({keys::up, keys::esc});
    form.process();
    const std::vector<Heard> expected = {
        {entryFormOrigin, fieldErrorOffset + errInvalidTime, "Invalid time"},
        {entryFormOrigin, errFieldRequired, "Field is required"},
    };
    EXPECT_EQ(heard, expected);
}

// ---- what is stored ------------------------------------------------------------

TEST_F(EntryFormTest, EscRestoresTheTextAndOtherEndsStoreIt) {
    // All 14 cells of NAME: the literal blank, the two letters put before "ABC" in insert mode and
    // raised to capitals by the picture, then 8 blanks. Outer blanks are stored too.
    const std::string typed = " XYABC" + blanks(8);
    const std::string untouched = "ABC";
    struct Case {
        const char* name;
        // The click must neither store the text early nor make the typed text the one that Esc
        // goes back to.
        bool clickFirst;  // a click on empty space before the last key
        Key last;
        std::string stored;
    };
    const Case cases[] = {
        {"Esc", false, keys::esc, untouched},
        {"Esc after a click on empty space", true, keys::esc, untouched},
        {"F10", false, keys::f10, typed},
        {"F10 after a click on empty space", true, keys::f10, typed},
        {"Enter", false, keys::enter, typed},
    };
    for (const Case& c : cases) {
        record.name = "ABC";
        build();
        terminal.type("xy");
        if (c.clickFirst) terminal.click(emptySpace.row, emptySpace.col);
        terminal.key(c.last);
        // Enter stores NAME and moves on to PHONE without ending the run; Esc there ends it and
        // leaves the stored NAME alone.
        if (c.last == keys::enter) terminal.key(keys::esc);
        form.process();
        EXPECT_EQ(record.name.str(), c.stored) << c.name;
        // After Esc the record still holds 3 characters, but the field shows them laid into the
        // picture: a blank, "ABC" and 10 blanks.
        EXPECT_EQ(shown(1, 20, 14), c.stored == untouched ? " ABC" + blanks(10) : typed) << c.name;
    }
}

// A picture of mask characters only (no literal) is stored without its outer
// blanks; the literal-framed NAME above keeps them.
TEST_F(EntryFormTest, AFieldWithoutLiteralsIsTrimmedBeforeItIsStored) {
    // Set up here and not with build(), so that CITY is the form's one field and is current when
    // the run starts. The record's name is still "ABC" from the fixture.
    ASSERT_TRUE(form.initEntryForm(13, 10, 67, 18, entryTestColours(), 11));
    form.defineStringField("CITY", 1, 2, "!!!!!!!!", 1, 20, 8, 0, record.name);
    ASSERT_EQ(form.buildStatus(), 0);
    terminal.type(" x").key(keys::f10);  // inserted before "ABC": " XABC   "
    form.process();
    EXPECT_EQ(record.name.str(), "XABC");
}

TEST_F(EntryFormTest, InsertModeCarriesToTheNextFieldAndTheNextProcess) {
    // Bare digits; the picture adds the blanks and dashes seen in the stored text below.
    record.phone = "1234567890";
    build();
    // Ins turns insert mode off in NAME, and the 9 then falls on PHONE's first digit. Still
    // inserting, it would have pushed the 1 along instead of replacing it.
    terminal.keys({keys::ins, keys::enter}).type("9").key(keys::f10);
    form.process();
    EXPECT_EQ(form.insertMode(), 0);
    EXPECT_EQ(record.phone.str(), " 923-456-7890 ") << "typed over, not inserted";

    // Ins is not pressed again: the 8 replaces the 9 only if the mode outlived the first run.
    terminal.type("8").key(keys::f10);
    form.process();
    EXPECT_EQ(form.currentFieldId(), fPhone);
    EXPECT_EQ(record.phone.str(), " 823-456-7890 ");
}

// ---- clicks ------------------------------------------------------------------------

TEST_F(EntryFormTest, ClicksSelectToggleOrDoNothing) {
    struct Case {
        const char* name;
        int start;
        ScreenCell click;
        int current;
        // The value expected in the record afterwards. A click that selects JOIN from another
        // field does not toggle it as well, so that case expects 0.
        std::uint8_t join;
    };
    const Case cases[] = {
        {"the current yes/no field's prompt toggles it", fJoin, at(4, 3), fJoin, 1},
        {"the current yes/no field's letter toggles it", fJoin, at(4, 21), fJoin, 1},
        {"another field's text selects it", fName, at(2, 25), fPhone, 0},
        {"another field's prompt selects it", fName, at(4, 2), fJoin, 0},
        {"empty space does nothing", fName, emptySpace, fName, 0},
        {"a fixed text does nothing", fName, at(9, 4), fName, 0},
        {"the scroll bar's down arrow goes to the last row", fName, barDownArrow, fStart, 0},
    };
    for (const Case& c : cases) {
        // A toggle goes into the record, which the next case would otherwise inherit.
        record.join = 0;
        build();
        startAt(c.start);
        terminal.click(c.click.row, c.click.col).key(keys::esc);
        form.process();
        EXPECT_EQ(form.lastCommand(), cmdQuit) << c.name;
        EXPECT_EQ(form.currentFieldId(), c.current) << c.name;
        // The toggled value stays although Esc ends the run, unlike typed text, which Esc takes
        // back.
        EXPECT_EQ(record.join, c.join) << c.name;
        EXPECT_TRUE(errors.empty()) << c.name;
        EXPECT_EQ(shown(4, 20, 3), c.join ? " Y " : " N ") << c.name;
    }
}

TEST_F(EntryFormTest, ClickOnACurrentClickExitFieldEndsProcessing) {
    // The option is set for NAME alone, and NAME is current when the run starts. No key is queued
    // behind the click, so the click itself has to end the run.
    build(foClickExits);
    terminal.click(at(1, 25).row, at(1, 25).col);
    form.process();
    EXPECT_EQ(form.lastCommand(), cmdClickExit);
    EXPECT_EQ(form.currentFieldId(), fName);
}

// ---- hooks and drawing ---------------------------------------------------------------

TEST_F(EntryFormTest, HooksSeeTheFieldAndMayRedirectTheEntry) {
    build();
    // Replaces the hook set by build(), so it records the fields itself. Setting a target while
    // PHONE is being entered sends the form on to JOIN before PHONE is edited: Esc is read in
    // JOIN, and PHONE gets no post-edit call.
    form.setPreEditHook([this](EntryForm& f) {
        entered.push_back(f.currentFieldId());
        if (f.currentFieldId() == fPhone) f.setTarget(fJoin);
    });
    terminal.keys({keys::enter, keys::esc});
    form.process();
    EXPECT_EQ(entered, (std::vector<int>{fName, fPhone, fJoin}));
    EXPECT_EQ(form.currentFieldId(), fJoin);
    EXPECT_EQ(leftFields, 2) << "NAME left with Enter, JOIN with Esc";
}

TEST_F(EntryFormTest, DrawsCurrentAndOtherColoursPasswordsAndNoValue) {
    record.password = "PW";
    record.start = noTime;
    build();
    terminal.key(keys::esc);
    form.process();
    // The screen as NAME waited for its key.
    const TextScreen& s = terminal.lastFrame();
    // Reads the frame that waited for the key, while attrAt() reads the live screen after the run.
    // That is why cell (1, 21) is expected in pair 10 here and in pair 9 at the end.
    auto attr = [&](int row, int col) { return s.cell(screenRow(row), screenCol(col)).attr; };
    EXPECT_EQ(attr(1, 2), pairAttr(7)) << "current prompt";
    EXPECT_EQ(attr(1, 21), pairAttr(10)) << "current text";
    EXPECT_EQ(attr(2, 2), pairAttr(6)) << "other prompt";
    EXPECT_EQ(attr(2, 21), pairAttr(9)) << "other text";
    EXPECT_EQ(attr(9, 2), pairAttr(0)) << "fixed text";
    const std::string row3 = s.rowText(screenRow(3)).substr(screenCol(20) - 1, 10);
    // The picture's leading blank, one 07 character for each letter of "PW", and blanks up to the
    // width of 10.
    EXPECT_EQ(row3, std::string(" \x07\x07") + blanks(7)) << "password characters";
    const std::string row5 = s.rowText(screenRow(5)).substr(screenCol(20) - 1, 7);
    EXPECT_EQ(row5, blanks(7)) << "no time: blanks, not even the ':'";
    EXPECT_EQ(attrAt(1, 21), pairAttr(9)) << "left field redrawn in the other colours";
}

TEST_F(EntryFormTest, OnlyTheFieldsEnteredAndLeftAreRedrawnBetweenFullRedraws) {
    build();
    // Lets the hook write its mark once. Written again in the second run, the mark would hide the
    // full redraw that is checked there.
    bool marked = false;
    form.setPreEditHook([&](EntryForm&) {
        if (!marked) console.screen().writeChar(screenRow(4), screenCol(21), 'Z', 0x07);
        marked = true;
    });
    // Moving from NAME to PHONE neither enters nor leaves JOIN, so the Z over its letter has to
    // survive.
    terminal.keys({keys::enter, keys::esc});
    form.process();
    EXPECT_EQ(terminal.lastFrame().cell(screenRow(4), screenCol(21)).ch, 'Z');

    // A new run draws the whole form again, and JOIN's own N replaces the mark.
    terminal.key(keys::esc);
    form.process();
    EXPECT_EQ(terminal.lastFrame().cell(screenRow(4), screenCol(21)).ch, 'N');
}

// ---- construction ----------------------------------------------------------------------

TEST_F(EntryFormTest, LayoutThatDoesNotFitIsRefusedAndKept) {
    struct Case {
        const char* name;
        std::function<void(EntryForm&, EntryRecord&)> add;
        std::uint16_t status;
    };
    const Case cases[] = {
        {"field ends on the last column",
         [](EntryForm& f, EntryRecord& r) {
             // Columns 42 to 55, the last of the interior; starting at 43, the same field would
             // end on 56.
             f.defineStringField("", 0, 0, " !!!!!!!!!!!! ", 9, 42, 14, 0, r.name);
         },
         0},
        {"field one column too wide",
         [](EntryForm& f, EntryRecord& r) {
             f.defineStringField("", 0, 0, " !!!!!!!!!!!! ", 9, 43, 14, 0, r.name);
         },
         errDoesNotFit},
        {"field below the last row",
         [](EntryForm& f, EntryRecord& r) {
             f.defineStringField("", 0, 0, " !!!!!!!!!!!! ", 10, 1, 14, 0, r.name);
         },
         errDoesNotFit},
        {"prompt one column too wide",
         [](EntryForm& f, EntryRecord& r) {
             // The field itself fits. The prompt's four letters from column 53 end on 56, and that
             // is enough to refuse the definition.
             f.defineStringField("NAME", 1, 53, " !! ", 2, 1, 4, 0, r.name);
         },
         errDoesNotFit},
        {"time field one column too wide",
         [](EntryForm& f, EntryRecord& r) {
             // Seven characters from column 50 end on 56.
             f.defineTimeField("", 0, 0, " hh:mm ", 1, 50, 0, 0, 0, r.start);
         },
         errDoesNotFit},
        {"fixed text one column too wide",
         [](EntryForm& f, EntryRecord&) { f.defineLabel("ABCDEF", 1, 51); }, errDoesNotFit},
        {"string field without picture or width",
         [](EntryForm& f, EntryRecord& r) {
             f.defineStringField("", 0, 0, "", 9, 1, 0, 0, r.name);
         },
         errZeroWidth},
    };
    for (const Case& c : cases) {
        // Starts the form over, which also clears the error kept from the case before; build()
        // asserts a status of 0.
        build();
        const int count = form.fieldCount();
        c.add(form, record);
        EXPECT_EQ(form.buildStatus(), c.status) << c.name;
        // The definition that fits leaves a form able to run, and process() would then wait for a
        // key that is not queued.
        if (c.status == 0) continue;
        EXPECT_EQ(form.fieldCount(), count) << c.name;
        // This field would fit on the free row 6, so it is the kept error that shuts it out.
        form.defineStringField("LATER", 6, 2, " !! ", 6, 20, 4, 0, record.name);
        EXPECT_EQ(form.fieldCount(), count) << c.name << ": later fields are ignored";
        form.process();  // no key is queued: it must return at once
        EXPECT_EQ(form.lastCommand(), cmdStart) << c.name;
    }
}

TEST_F(EntryFormTest, FieldLimitEmptyFormAndOptions) {
    ASSERT_TRUE(form.initEntryForm(13, 10, 67, 18, entryTestColours(), 11));
    // The fields all lie on the same cells: overlapping is not refused, so the number of fields is
    // the one limit met here.
    for (int i = 0; i < EntryForm::maxFields; ++i)
        form.defineStringField("", 0, 0, " !! ", 1, 1, 4, 0, record.name);
    EXPECT_EQ(form.buildStatus(), 0);
    form.defineStringField("", 0, 0, " !! ", 1, 1, 4, 0, record.name);
    EXPECT_EQ(form.buildStatus(), errTooManyFields);
    EXPECT_EQ(form.fieldCount(), EntryForm::maxFields);

    ASSERT_TRUE(form.initEntryForm(13, 10, 67, 18, entryTestColours(), 0x101));
    EXPECT_EQ(form.window().options(), static_cast<std::uint32_t>(woFramed | woClear));
    // With no fields there is nothing to read a key for, so the run stops by itself and leaves its
    // error in stopError().
    form.process();
    EXPECT_EQ(form.stopError(), errNoFields);
    EXPECT_EQ(form.buildStatus(), 0) << "an error of the run is no build error";
    EXPECT_EQ(form.lastCommand(), cmdStart);

    ASSERT_TRUE(form.initEntryForm(13, 10, 67, 18, entryTestColours(), 11));
    EXPECT_EQ(form.window().options(),
              static_cast<std::uint32_t>(woFramed | woSaveUnder | woClear));
    // The protected bit is dropped from the request and foRequired alone is added to the defaults.
    form.fieldOptionsOn(foProtectedBit | foRequired);
    EXPECT_EQ(form.defaultOptions(), defaultFieldOptions | foRequired);
    form.fieldOptionsOff(0xFFFFFFFF);
    EXPECT_EQ(form.defaultOptions(), 0u);
    EXPECT_FALSE(form.initEntryForm(13, 10, 81, 18, entryTestColours(), 11));
}

// The editors give up at once on a field the cursor cannot enter; editing it
// again and again would never read a key.
TEST_F(EntryFormTest, AFieldWithoutEditablePositionsEndsProcessing) {
    ASSERT_TRUE(form.initEntryForm(13, 10, 67, 18, entryTestColours(), 11));
    // The picture is three literal dashes, with no mask character for the cursor to stand on.
    form.defineStringField("DASHES", 1, 2, "---", 1, 20, 3, 0, record.name);
    ASSERT_EQ(form.buildStatus(), 0);
    form.process();  // no key is queued
    EXPECT_EQ(form.lastCommand(), cmdQuit);
    EXPECT_EQ(form.stopError(), errCannotShowField);
    EXPECT_EQ(form.buildStatus(), 0);
    form.defineStringField("LATER", 2, 2, " !! ", 2, 20, 4, 0, record.name);
    EXPECT_EQ(form.fieldCount(), 1) << "a form that gave up defines nothing more";
    // The status is still 0, so it is the earlier giving up that blocks this run. The last command
    // goes from cmdQuit back to cmdStart, which shows that no field was tried again.
    form.process();
    EXPECT_EQ(form.lastCommand(), cmdStart) << "nor runs again";
}

}  // namespace
