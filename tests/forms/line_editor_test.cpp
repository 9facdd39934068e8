/*
 * Runs the line editor over scripted keys and clicks and checks what a visit to a field leaves
 * behind. A test first loads a value through a picture into a field, then queues its input on the
 * terminal, then calls edit, which reads that input until something ends the visit and returns the
 * ending command. The results are read from the field's text, cursor and state, from the record
 * behind it, and from the frames the terminal kept, one for each wait for input. Positions count
 * from 1 and include the picture's literals. Where a table of cases is looped over, the terminal
 * is replaced before the keys are queued, so no input, frame or beep carries over from the case
 * before.
 */
#include "forms/line_editor.h"

#include "edit_fixture.h"
#include "text/fixed_string.h"

namespace {

// Digits go in positions 2..4, 6..8 and 10..13; the dashes at 5 and 9 split them into three
// segments. Positions 1 and 14 are literal blanks, which is why the first editable position is 2.
const std::string phonePicture = " 999-999-9999 ";
// Twelve editable positions, 2..13, holding "ab  cde fg".
const std::string wordsPicture = " XXXXXXXXXXXX ";
// The words start at 2, 6 and 10 and the last letter is at 11. Positions 12 and 13 are still
// editable, so the end of the text (12) and the last editable position (13) can be told apart.
const std::string wordsText = " ab  cde fg   ";

class LineEditorTest : public EditFixture {
  protected:
    // Builds the field on the shared record and loads it, so the value goes through the picture as
    // it would in a form. A second call destroys the field made before, so a reference from an
    // earlier call must not be used afterwards.
    PictureField& field(const std::string& picture, const std::string& value,
                        std::uint32_t options = defaultFieldOptions, int width = -1) {
        // The record must be filled before loadFromVariable below reads it.
        record = value;
        // A negative width stands for the whole picture; a smaller one gives a window that scrolls
        // over the text.
        const auto w = static_cast<std::uint8_t>(width < 0 ? picture.size() : width);
        owned = makeStringField(picture, w, ' ', options, record);
        owned->loadFromVariable();
        return *owned;
    }
    // Keys are appended, so several calls before one edit make a single sequence.
    void queue(const std::vector<Key>& ks) {
        for (Key k : ks) terminal.key(k);
    }
    // Declared before the field that is bound to it, so it is destroyed after that field.
    FixedString<60> record{};
    std::unique_ptr<PictureField> owned;
};

std::vector<Key> typed(std::string_view text) {
    std::vector<Key> ks;
    // The cast keeps a character above 127 from turning into a negative number where char is
    // signed.
    for (char c : text) ks.push_back(keyForChar(static_cast<std::uint8_t>(c)));
    return ks;
}

TEST_F(LineEditorTest, PhoneDigitsFillTheGroupsAndAdvance) {
    // The group filling must not depend on the mode: in an empty field, inserting and overtyping
    // give the same text.
    for (std::uint8_t mode : {1, 0}) {
        SCOPED_TRACE(mode ? "insert" : "overtype");
        terminal = ScriptedTerminal(true);
        insertMode = mode;
        PictureField& f = field(phonePicture, "");
        queue(typed("5551234567"));
        EXPECT_EQ(edit(f), cmdAutoAdvance);
        EXPECT_EQ(f.editText(), " 555-123-4567 ");
        // Ten digits mean ten waits. After the digit at 4 the cursor skips the dash and waits at
        // 6; the digit typed at 13 fills the field and ends the visit, so there is no eleventh
        // wait.
        EXPECT_EQ(cursorTrail(), (std::vector<int>{2, 3, 4, 6, 7, 8, 10, 11, 12, 13}));
        EXPECT_TRUE(f.state & fsModified);
        EXPECT_FALSE(f.state & fsEditing);
    }
}

TEST_F(LineEditorTest, OnTheLastFieldTheCursorStaysOnTheLastDigit) {
    PictureField& f = field(phonePicture, "");
    // With this flag the tenth digit does not advance, so the visit goes on and needs Esc to end
    // it.
    f.state |= fsLastField;
    queue(typed("5551234567"));
    queue({keys::esc});
    EXPECT_EQ(edit(f), cmdQuit);
    // The typed text has to be read from the frame shown while Esc was awaited, because Esc then
    // undoes it in the field. The column counts from 1 and the string from 0, hence col - 1.
    EXPECT_EQ(terminal.lastFrame().rowText(row).substr(col - 1, 14), " 555-123-4567 ");
    EXPECT_EQ(cursorTrail().back(), 13);
    EXPECT_EQ(f.editText(), "    -   -     ");  // Esc put the text back
}

TEST_F(LineEditorTest, InsertingIntoAFullSegment) {
    struct Case {
        std::uint32_t options;
        std::vector<Key> keys;  // before Enter
        const char* text;
        int beeps;
    };
    const std::uint32_t pushes = defaultFieldOptions | foBeep;
    // Without the push option a full segment refuses an inserted character. With it, 9 typed at
    // position 2 turns 555 into 955: the last 5 drops out and the next segment does not move.
    const std::uint32_t refuses = (defaultFieldOptions | foBeep) & ~foInsertPushes;
    const Case cases[] = {
        {pushes, typed("9"), " 955-123-4567 ", 0},
        {pushes, {keys::right, keyForChar('9')}, " 595-123-4567 ", 0},
        // On the segment's last position the key replaces the character.
        {pushes, {keys::right, keys::right, keyForChar('9')}, " 559-123-4567 ", 0},
        {refuses, typed("9"), " 555-123-4567 ", 1},
        {refuses, {keys::ctrl('G'), keyForChar('9')}, " 955-123-4567 ", 0},  // room after Del
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        terminal = ScriptedTerminal(true);
        // The ten digits carry no dashes; loading spreads them over the three segments, so all of
        // them start full.
        PictureField& f = field(phonePicture, "5551234567", c.options);
        queue(c.keys);
        queue({keys::enter});
        EXPECT_EQ(edit(f), cmdSelect);
        EXPECT_EQ(f.editText(), c.text);
        EXPECT_EQ(terminal.beeps(), c.beeps);
    }
}

TEST_F(LineEditorTest, TabAndShiftTabWalkTheSegments) {
    struct Case {
        std::uint32_t state;
        std::vector<Key> keys;
        Command ended;
        // Where the cursor stood at each wait for a key.
        std::vector<int> trail;
        // Where the cursor stands after the visit, which can differ from the last wait: the third
        // Tab is read at 10 but leaves the cursor at 13, and Esc on the last field is read at 13
        // but puts it back to 2.
        int cursor;
    };
    const Key tab = keys::tab, back = keys::shiftTab;
    const Case cases[] = {
        {0, {tab, tab, tab}, cmdTab, {2, 6, 10}, 13},
        {0, {tab, tab, back, back, back}, cmdBackTab, {2, 6, 10, 6, 2}, 2},
        {0, {back}, cmdBackTab, {2}, 2},
        {fsLastField, {tab, tab, tab, keys::esc}, cmdQuit, {2, 6, 10, 13}, 2},
        {fsFirstField, {back, keys::enter}, cmdSelect, {2, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " state " << c.state);
        terminal = ScriptedTerminal(true);
        PictureField& f = field(phonePicture, "5551234567");
        // Set after field(), which makes a new field for each case. The first and last field flags
        // keep Shift-Tab and Tab from leaving, so those cases need another key to end.
        f.state |= c.state;
        queue(c.keys);
        EXPECT_EQ(edit(f), c.ended);
        EXPECT_EQ(cursorTrail(), c.trail);
        EXPECT_EQ(cursorOf(f), c.cursor);
        // Moving through the segments does not count as a change.
        EXPECT_FALSE(f.state & fsModified);
    }
}

TEST_F(LineEditorTest, RestoreAndQuitBringBackTheTextOfTheVisitsStart) {
    PictureField& f = field(" !!!!!!!! ", "abc");
    // Ctrl-Y empties the field and xyz is typed into it, so Ctrl-R has to undo both steps at once.
    queue({keys::ctrl('Y')});
    queue(typed("xyz"));
    queue({keys::ctrl('R'), keys::end, keys::enter});
    EXPECT_EQ(edit(f), cmdSelect);
    // The '!' positions hold upper case, so the record's abc comes back as ABC.
    EXPECT_EQ(f.editText(), " ABC      ");
    EXPECT_EQ(cursorOf(f), 5);  // End after the restore
    // Going back to the starting text also takes back the modified mark that typing had set.
    EXPECT_FALSE(f.state & fsModified);

    // Quit skips validation: an illegal character loaded from the record raises nothing.
    PictureField& phone = field(phonePicture, "55a1234567");
    queue(typed("12"));
    queue({keys::esc});
    EXPECT_EQ(edit(phone), cmdQuit);
    EXPECT_EQ(phone.editText(), " 55a-123-4567 ");
    EXPECT_FALSE(phone.state & fsModified);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LineEditorTest, AnIllegalLoadedCharacterBlocksLeavingAndTakesTheCursor) {
    PictureField& f = field(phonePicture, "55a1234567");
    EXPECT_EQ(f.editText(), " 55a-123-4567 ");
    // The first Enter is refused and moves the cursor to the 'a' at 4. As that is the segment's
    // last position, the 5 replaces the letter, and the second Enter is accepted.
    queue({keys::enter, keyForChar('5'), keys::enter});
    EXPECT_EQ(edit(f), cmdSelect);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].origin, origin);
    EXPECT_EQ(errors[0].code, 27005);
    EXPECT_EQ(errors[0].message, "Illegal character entered");
    // Start, then the illegal character, then past the dash to the next segment once it has been
    // replaced.
    EXPECT_EQ(cursorTrail(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(f.editText(), " 555-123-4567 ");
    EXPECT_TRUE(f.state & fsModified);
}

TEST_F(LineEditorTest, PasswordShowsBulletsAndKeepsTheText) {
    PictureField& f = field(" !!!!!!!! ", "", defaultFieldOptions | foPassword);
    queue(typed("secret"));
    queue({keys::enter});
    EXPECT_EQ(edit(f), cmdSelect);
    // There is one bullet for each typed character; the rest of the field stays blank, so the
    // length can be seen.
    EXPECT_EQ(shown(f), " " + std::string(6, '\x07') + "   ");
    f.storeToVariable();
    // Storing writes the real text in the picture's full width, including the literal blank at
    // each end.
    EXPECT_EQ(record.str(), " SECRET   ");
}

TEST_F(LineEditorTest, WordMovesAndDeletionsOnATextWithBlanks) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        Command ended;  // cmdSelect: Enter is added
        const char* text;
        int cursor;
    };
    const Key wl = keys::ctrl('A'), wr = keys::ctrl('F'), end = keys::end;
    // Word right goes to the next word's start, 6 and then 10, then to 12 just after the text, and
    // one more leaves the field. Deleting a word takes the blanks after it along; started on the
    // blanks at 4, it removes just those and joins ab to cde.
    const Case cases[] = {
        {"word right", {wr}, cmdSelect, " ab  cde fg   ", 6},
        {"word right twice", {wr, wr}, cmdSelect, " ab  cde fg   ", 10},
        {"word right past the last word", {wr, wr, wr}, cmdSelect, " ab  cde fg   ", 12},
        {"word right leaves at the end", {wr, wr, wr, wr}, cmdWordRight, " ab  cde fg   ", 13},
        {"word left", {end, wl}, cmdSelect, " ab  cde fg   ", 10},
        {"word left twice", {end, wl, wl}, cmdSelect, " ab  cde fg   ", 6},
        {"word left to the start", {end, wl, wl, wl}, cmdSelect, " ab  cde fg   ", 2},
        {"word left leaves at the start", {end, wl, wl, wl, wl}, cmdWordLeft, " ab  cde fg   ", 2},
        {"delete word and its blanks", {keys::ctrl('T')}, cmdSelect, " cde fg       ", 2},
        {"delete word from a blank",
         {keys::right, keys::right, keys::ctrl('T')},
         cmdSelect,
         " abcde fg     ",
         4},
        {"delete char", {keys::del}, cmdSelect, " b  cde fg    ", 2},
        {"delete char right of the text", {end, keys::del}, cmdSelect, " ab  cde fg   ", 12},
        {"backspace", {wr, keys::backspace}, cmdSelect, " ab cde fg    ", 5},
        {"backspace at the start", {keys::backspace}, cmdSelect, " ab  cde fg   ", 2},
        {"delete to end", {wr, keys::ctrlEnd}, cmdSelect, " ab           ", 6},
        {"delete to start", {wr, keys::ctrlHome}, cmdSelect, " cde fg       ", 2},
        {"delete line", {wr, keys::ctrl('Y')}, cmdSelect, "              ", 2},
        {"home", {wr, wr, keys::home}, cmdSelect, " ab  cde fg   ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        terminal = ScriptedTerminal(true);
        PictureField& f = field(wordsPicture, "ab  cde fg");
        // Checks the starting layout first, since the expected cursor positions all depend on it.
        ASSERT_EQ(f.editText(), wordsText);
        queue(c.keys);
        // A case whose own last key leaves the field gets no Enter, as nothing would read it.
        if (c.ended == cmdSelect) queue({keys::enter});
        EXPECT_EQ(edit(f), c.ended);
        EXPECT_EQ(f.editText(), c.text);
        EXPECT_EQ(cursorOf(f), c.cursor);
    }
}

TEST_F(LineEditorTest, DeletionsStayInsideTheirSegment) {
    struct Case {
        std::vector<Key> keys;
        const char* text;
    };
    // A gap closes from within its segment, and the blank appears at that segment's end: Del at 2
    // gives "55 " and leaves 123 in place. Backspace at 6 has no digit on its left in the segment,
    // so it crosses the dash and removes the one at 4.
    const Case cases[] = {
        {{keys::del}, " 55 -123-4567 "},
        {{keys::right, keys::ctrlEnd}, " 5  -123-4567 "},
        // At the segment's last position Ctrl-End changes nothing.
        {{keys::right, keys::right, keys::ctrlEnd}, " 555-123-4567 "},
        {{keys::tab, keys::right, keys::ctrlHome}, " 555-23 -4567 "},
        {{keys::tab, keys::ctrl('T')}, " 555-   -4567 "},
        {{keys::tab, keys::backspace}, " 55 -123-4567 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        terminal = ScriptedTerminal(true);
        PictureField& f = field(phonePicture, "5551234567");
        queue(c.keys);
        queue({keys::enter});
        edit(f);
        EXPECT_EQ(f.editText(), c.text);
    }
}

TEST_F(LineEditorTest, CtrlPTypesAControlCharacter) {
    PictureField& f = field(" XXXX ", "");
    // Ctrl-P makes the next key plain text, so Ctrl-A is stored as character 1 rather than acting
    // as word left.
    queue({keys::ctrl('P'), keys::ctrl('A'), keys::enter});
    EXPECT_EQ(edit(f), cmdSelect);
    EXPECT_EQ(f.editText(), " \x01    ");
    // Shown as 'A' in the control-character colour.
    EXPECT_EQ(console.screen().cell(row, col + 1).ch, 'A');
    EXPECT_EQ(console.screen().cell(row, col + 1).attr, ctrlAttr);
    // The raw key is awaited with a full-block cursor; insert mode's shape follows.
    ASSERT_EQ(terminal.frames().size(), 3u);
    // One frame for each of the three keys: before Ctrl-P, before the raw key and before Enter.
    EXPECT_EQ(terminal.frames()[0].cursorShape(), CursorShape::HalfBlock);
    EXPECT_EQ(terminal.frames()[1].cursorShape(), CursorShape::FullBlock);
    EXPECT_EQ(terminal.frames()[2].cursorShape(), CursorShape::HalfBlock);
}

TEST_F(LineEditorTest, CtrlPIsIgnoredWhenControlCharactersCouldNotBeSeen) {
    // With both colours equal, a stored character 1 would look just like a typed 'A'.
    ctrlAttr = textAttr;
    PictureField& f = field(" XXXX ", "");
    // Ctrl-A is then read as a command: word left, which leaves at the start.
    queue({keys::ctrl('P'), keys::ctrl('A')});
    EXPECT_EQ(edit(f), cmdWordLeft);
    EXPECT_EQ(f.editText(), "      ");
}

TEST_F(LineEditorTest, StartModesPlaceTheCursor) {
    struct Case {
        const char* name;
        StartMode mode;
        std::string picture, value;
        std::uint32_t options;
        int width;
        int cursor;
    };
    const std::uint32_t def = defaultFieldOptions, toEnd = defaultFieldOptions | foCursorToEnd;
    // Moving left enters at the last editable position, 13, even though the text ends earlier; in
    // a narrow field it enters at the last visible one, 5. Back tab goes to the start of the last
    // segment, or with the cursor-to-end option to the end of that segment's text: 13 when it is
    // full, 10 when it is empty.
    const Case cases[] = {
        {"home", smHome, wordsPicture, "ab  cde fg", def, -1, 2},
        {"home with cursor to end", smHome, wordsPicture, "ab  cde fg", toEnd, -1, 12},
        {"entered moving left", smLeft, wordsPicture, "ab  cde fg", def, -1, 13},
        {"entered moving left, narrow", smLeft, "XXXXXXXXXXXX", "abc", def, 5, 5},
        {"back tab", smBackTab, phonePicture, "5551234567", def, -1, 10},
        {"back tab with cursor to end", smBackTab, phonePicture, "5551234567", toEnd, -1, 13},
        {"back tab, empty last segment", smBackTab, phonePicture, "555123", toEnd, -1, 10},
        {"word left", smWordLeft, wordsPicture, "ab  cde fg", def, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        terminal = ScriptedTerminal(true);
        startMode = c.mode;
        PictureField& f = field(c.picture, c.value, c.options, c.width);
        queue({keys::enter});
        EXPECT_EQ(edit(f), cmdSelect);
        // The trail holds screen columns within the field, while the expected cursor is a position
        // in the text; firstVisible is the difference between them.
        EXPECT_EQ(cursorTrail().at(0), c.cursor - f.firstVisible);
        EXPECT_EQ(cursorOf(f), c.cursor);
    }
}

TEST_F(LineEditorTest, EnteringAgainKeepsTheCursorAndTheScroll) {
    PictureField& f = field("XXXXXXXXXX", "abcdefghij", defaultFieldOptions, 4);
    queue({keys::end, keys::enter});
    edit(f);
    EXPECT_EQ(cursorOf(f), 10);
    // Six characters are scrolled off on the left, so the window of 4 shows positions 7..10 with
    // the cursor in its last column.
    EXPECT_EQ(f.firstVisible, 6);

    // The second visit must start from the cursor and scroll left by the first, which is why the
    // same field is used again.
    startMode = smKeep;
    queue({keys::enter});
    edit(f);
    EXPECT_EQ(cursorTrail().back(), 4);
    EXPECT_EQ(shown(f), "ghij");
    EXPECT_EQ(f.firstVisible, 6);
}

TEST_F(LineEditorTest, LeftAndRightLeaveAtTheEdgesOnlyWhereAllowed) {
    struct Case {
        const char* name;
        std::uint32_t options, state;
        std::vector<Key> keys;
        Command ended;
        int cursor;  // while the last key was awaited
    };
    const std::uint32_t def = defaultFieldOptions;
    // Leaving by an arrow needs both the exit option for that side and a field that is not the
    // first or last one. Otherwise the cursor stays where it is and editing goes on. Inside the
    // field, Left from 6 skips the dash and lands on 4.
    const Case cases[] = {
        {"left at the start", def, 0, {keys::left}, cmdLeft, 2},
        {"left on the first field", def, fsFirstField, {keys::left, keys::enter}, cmdSelect, 2},
        {"left without exit at start",
         def & ~foExitAtStart,
         0,
         {keys::left, keys::enter},
         cmdSelect,
         2},
        {"left over a literal", def, 0, {keys::tab, keys::left, keys::enter}, cmdSelect, 4},
        {"right at the end", def, 0, {keys::end, keys::right}, cmdRight, 13},
        {"right on the last field",
         def,
         fsLastField,
         {keys::end, keys::right, keys::esc},
         cmdQuit,
         13},
        {"right without exit at end",
         def & ~foExitAtEnd,
         0,
         {keys::end, keys::right, keys::enter},
         cmdSelect,
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        terminal = ScriptedTerminal(true);
        PictureField& f = field(phonePicture, "5551234567", c.options);
        f.state |= c.state;
        queue(c.keys);
        EXPECT_EQ(edit(f), c.ended);
        // Uses the trail because the case ended by Esc moves the field's cursor back to the start.
        EXPECT_EQ(cursorTrail().back(), c.cursor);
    }
}

TEST_F(LineEditorTest, ALeftClickMovesTheCursorOrEndsTheVisit) {
    // Inside: onto the clicked digit; a literal gives the digit left of it; the
    // blank before the first group gives the first digit.
    PictureField& f = field(phonePicture, "5551234567");
    // col is the field's position 1, so these clicks hit positions 7, 5 (a dash) and 1.
    terminal.click(row, col + 6).click(row, col + 4).click(row, col).key(keys::enter);
    EXPECT_EQ(edit(f), cmdSelect);
    EXPECT_EQ(cursorTrail(), (std::vector<int>{2, 7, 4, 2}));

    // A click outside the field ends the visit and is passed on to the caller as the command.
    terminal.click(row + 1, col + 3);
    EXPECT_EQ(edit(f), cmdMouseClick);

    PictureField& exits = field(phonePicture, "5551234567", defaultFieldOptions | foClickExits);
    terminal.click(row, col + 6);
    EXPECT_EQ(edit(exits), cmdMouseClick);
    // With this option even a click inside ends the visit, and the cursor does not follow it.
    EXPECT_EQ(cursorOf(exits), 2);
}

TEST_F(LineEditorTest, InsertToggleAndCursorShapes) {
    // A shape the editor does not use for insert or overtype here, so the last check can show that
    // the old one is put back after the visit.
    console.screen().setCursorShape(CursorShape::FullBlock);
    PictureField& f = field(" XXXX ", "abc");
    queue({keys::ins});
    queue(typed("x"));
    queue({keys::enter});
    edit(f);
    // Ins changes the shared mode, so the switch to overtype outlasts the visit.
    EXPECT_EQ(insertMode, 0);
    EXPECT_EQ(f.editText(), " xbc  ");  // overtyped
    EXPECT_EQ(terminal.frames()[0].cursorShape(), CursorShape::HalfBlock);
    EXPECT_TRUE(terminal.frames()[0].cursorVisible());
    EXPECT_EQ(terminal.frames()[1].cursorShape(), CursorShape::Underline);
    EXPECT_EQ(console.screen().cursorShape(), CursorShape::FullBlock);
}

TEST_F(LineEditorTest, ForcedInsertIgnoresTheToggleAndPutsTheSharedModeBack) {
    insertMode = 0;
    // The field's own options decide the mode for this visit: it inserts although the shared mode
    // says overtype, and Ins has no effect.
    PictureField& f = field(" XXXX ", "abc", defaultFieldOptions | foForceInsert | foInsertOn);
    queue({keys::ins});
    queue(typed("x"));
    queue({keys::enter});
    edit(f);
    EXPECT_EQ(f.editText(), " xabc ");  // inserted
    EXPECT_EQ(terminal.frames()[1].cursorShape(), CursorShape::HalfBlock);
    EXPECT_EQ(insertMode, 0);
}

TEST_F(LineEditorTest, ClearOnFirstCharacterOnlyWhenTheFirstCommandIsACharacter) {
    const std::uint32_t clears = defaultFieldOptions | foClearOnFirstChar;
    PictureField& f = field(" XXXXXX ", "hello", clears);
    // The x is the first command of the visit, so it wipes hello before it is entered.
    queue(typed("x"));
    queue({keys::enter});
    edit(f);
    EXPECT_EQ(f.editText(), " x      ");

    PictureField& g = field(" XXXXXX ", "hello", clears);
    // Moving first cancels the clearing, so the x is inserted at 3 and the old text is kept.
    queue({keys::right});
    queue(typed("x"));
    queue({keys::enter});
    edit(g);
    EXPECT_EQ(g.editText(), " hxello ");
}

TEST_F(LineEditorTest, APendingCommandIsHandledBeforeAnyKeyIsRead) {
    PictureField& f = field(phonePicture, "");
    // A command handed in by the caller is carried out first; as Down leaves the field, the visit
    // ends at once.
    EXPECT_EQ(edit(f, cmdDown), cmdDown);
    EXPECT_TRUE(terminal.frames().empty());  // no key was waited for

    queue({keys::enter});
    // A pending character is entered as if it had been typed, and then the queued Enter is read.
    EXPECT_EQ(edit(f, cmdChar, keyForChar('7')), cmdSelect);
    EXPECT_EQ(f.editText(), " 7  -   -     ");
}

TEST_F(LineEditorTest, RefusedKeysAndUnboundKeysBeepWithTheBeepOption) {
    PictureField& quiet = field(phonePicture, "");
    // The picture takes digits, so 'a' is refused, and F5 has no command here. Neither ends the
    // visit.
    queue({keyForChar('a'), keys::f5, keys::enter});
    edit(quiet);
    EXPECT_EQ(terminal.beeps(), 0);
    EXPECT_EQ(quiet.editText(), "    -   -     ");

    PictureField& loud = field(phonePicture, "", defaultFieldOptions | foBeep);
    queue({keyForChar('a'), keys::f5, keys::enter});
    edit(loud);
    // Both visits use the same terminal, but the first added no beep, so these two belong to this
    // field.
    EXPECT_EQ(terminal.beeps(), 2);
}

TEST_F(LineEditorTest, HelpGoesToTheDispatchersHandler) {
    PictureField& f = field(phonePicture, "");
    // The handler receives this number as decimal text in the message. Editing continues after the
    // call, so Enter is still needed.
    f.helpIndex = 42;
    queue({keys::f1, keys::enter});
    EXPECT_EQ(edit(f), cmdSelect);
    ASSERT_EQ(helpCalls.size(), 1u);
    EXPECT_EQ(helpCalls[0].origin, origin);
    EXPECT_EQ(helpCalls[0].code, 0);
    EXPECT_EQ(helpCalls[0].message, "42");
}

TEST_F(LineEditorTest, ALongTextScrollsInANarrowField) {
    PictureField& f = field("XXXXXXXXXX", "", defaultFieldOptions, 4);
    queue(typed("abcdef"));
    queue({keys::home, keys::enter});
    edit(f);
    // While typing the window follows the cursor; Home scrolls back.
    const TextScreen& typedAll = terminal.frames()[6];
    // After six characters the window has moved by three: it shows positions 4..7, with the cursor
    // on the free position after f.
    EXPECT_EQ(typedAll.rowText(row).substr(col - 1, 4), "def ");
    EXPECT_EQ(typedAll.cursorCol(), col + 3);
    EXPECT_EQ(shown(f), "abcd");
    EXPECT_EQ(f.firstVisible, 0);
    EXPECT_EQ(f.editText(), "abcdef    ");
}

TEST_F(LineEditorTest, AReadOnlyFieldMovesButDoesNotChange) {
    readOnly = true;
    PictureField& f = field(phonePicture, "5551234567");
    // Right is the one key here that has an effect; Del, the digit and Ctrl-Y are refused without
    // ending the visit.
    queue({keys::right, keys::del, keyForChar('9'), keys::ctrl('Y'), keys::enter});
    EXPECT_EQ(edit(f), cmdSelect);
    EXPECT_EQ(f.editText(), " 555-123-4567 ");
    EXPECT_EQ(cursorOf(f), 3);
    EXPECT_FALSE(f.state & fsModified);
}

}  // namespace

namespace {

// No field of the program is numeric; this only guards the plain layout.
TEST_F(LineEditorTest, ANumericPictureKeepsItsDigitsAligned) {
    PictureField& f = field("999.99", "12.5");
    // The digits are aligned on the point: the whole part is padded on the left and the decimals
    // on the right.
    EXPECT_EQ(f.editText(), " 12.5 ");
    // The point moves the cursor to the first decimal instead of adding a second point. The 7 is
    // then inserted before the 5, so 12.5 becomes 12.75.
    queue(typed(".7"));
    queue({keys::enter});
    EXPECT_EQ(edit(f), cmdSelect);
    EXPECT_EQ(f.editText(), " 12.75");
    EXPECT_TRUE(f.state & fsModified);
}

}  // namespace
