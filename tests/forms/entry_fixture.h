#pragma once
// A small entry form driven through the scripted terminal and the real form
// key dispatcher: five fields (one of them a required password), a fixed
// text, a scroll bar on the frame, and counters on the hooks and errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/entry_form.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/scripted_terminal.h"
#include "screen/window.h"
#include "text/fixed_string.h"

struct EntryRecord {
    FixedString<14> name;
    FixedString<14> phone;
    FixedString<10> password;
    std::uint8_t join;
    TimeOfDay start;
};

// Field ids of the fixture form.
enum { fName, fPhone, fPassword, fJoin, fStart };

// Window interior: columns 13..67, rows 10..18 (55 x 9), framed, scroll bar
// on column 68 with its arrows on rows 10 and 18.
constexpr int screenRow(int row) {
    return 10 + row - 1;
}
constexpr int screenCol(int col) {
    return 13 + col - 1;
}

// Every pair distinct, so a cell's attribute names the pair it came from.
inline ColourScheme entryTestColours() {
    ColourScheme s{};
    for (int i = 0; i < 31; ++i) s[i] = {static_cast<std::uint8_t>(0x40 + i), 0x07};
    return s;
}

struct EntryFormTest : ::testing::Test {
    ScriptedTerminal terminal{true};
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    EntryForm form{console, dispatchers.form};
    EntryRecord record{};
    std::vector<std::uint16_t> errors;
    std::vector<int> entered;  // currentFieldId at each pre-edit hook
    int leftFields = 0;        // post-edit hook calls

    EntryFormTest() {
        dispatchers.form.commandOptionsOn(coMouse);
        dispatchers.form.bindKeys(cmdSave, oneKey, keys::f10, noSecondKey);
        record.name = "ABC";
        record.start = 0;
    }

    // Builds (or rebuilds) the form over the record as it stands.
    void build(std::uint32_t nameOptions = 0) {
        errors.clear();
        entered.clear();
        leftFields = 0;
        ASSERT_TRUE(form.initEntryForm(13, 10, 67, 18, entryTestColours(), 11));
        form.window().addScrollBar(BarSide::Right, 0, 0);
        form.defineLabel("Fill in every field", 9, 2);
        form.fieldOptionsOn(nameOptions);
        form.defineStringField("NAME", 1, 2, " !!!!!!!!!!!! ", 1, 20, 14, 1, record.name);
        form.fieldOptionsOff(nameOptions);
        form.defineStringField("PHONE", 2, 2, " 999-999-9999 ", 2, 20, 14, 2, record.phone);
        form.fieldOptionsOn(foRequired | foPassword);
        form.defineStringField("PASSWORD", 3, 2, " !!!!!!!! ", 3, 20, 10, 3, record.password);
        form.fieldOptionsOff(foRequired | foPassword);
        form.defineYesNoField("JOIN", 4, 2, " Y ", 4, 20, 4, record.join);
        form.defineTimeField("START", 5, 2, " hh:mm ", 5, 20, 5, 0, 0, record.start);
        form.setPreEditHook([this](EntryForm& f) { entered.push_back(f.currentFieldId()); });
        form.setPostEditHook([this](EntryForm&) { ++leftFields; });
        form.setErrorHandler([this](std::uint8_t, std::uint16_t& code, const std::string&) {
            errors.push_back(code);
            console.beep();
        });
        ASSERT_EQ(form.buildStatus(), 0);
    }

    // The next process starts on this field.
    void startAt(int id) { form.setTarget(id); }

    // Cells of a window row on the live screen.
    std::string shown(int row, int col, int width) const {
        return console.screen().rowText(screenRow(row)).substr(screenCol(col) - 1, width);
    }
    std::uint8_t attrAt(int row, int col) const {
        return console.screen().cell(screenRow(row), screenCol(col)).attr;
    }
    static std::uint8_t pairAttr(int pair) { return entryTestColours()[pair].colour; }
};
