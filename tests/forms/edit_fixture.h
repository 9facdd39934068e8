#pragma once
// Drives one editing visit through the scripted terminal and the real form
// key dispatcher, and reads back what the operator would have seen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/edit_request.h"
#include "forms/picture_field.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/scripted_terminal.h"
#include "text/strings.h"

struct ReportedError {
    std::uint8_t origin;
    std::uint16_t code;
    std::string message;
};

class EditFixture : public ::testing::Test {
  protected:
    static constexpr int row = 5, col = 10;
    static constexpr std::uint8_t textAttr = 0x1F;
    static constexpr std::uint8_t origin = 9;

    EditFixture() {
        dispatchers.form.commandOptionsOn(coMouse);
        dispatchers.form.setHelpHandler(
            [this](std::uint8_t o, std::int32_t item, std::uint16_t index) {
                helpCalls.push_back({o, static_cast<std::uint16_t>(item), std::to_string(index)});
            });
    }

    // One visit, with a command already read (0 = none); returns the command that ended it.
    Command edit(PictureField& field, Command pending = cmdNone, Key pendingKey = 0) {
        command = pending;
        key = pendingKey;
        EditRequest request = makeEditRequest(
            {console.screen(), row, col, textAttr, ctrlAttr},
            {command, key, insertMode, dispatchers.form}, startMode,
            [this](std::uint8_t o, std::uint16_t& code, const std::string& message) {
                errors.push_back({o, code, message});
            });
        request.readOnly = readOnly;
        request.originCode = origin;
        field.editField(request);
        return command;
    }

    // The field's cells on the screen as bytes.
    std::string shown(const PictureField& field) const {
        return console.screen().rowText(row).substr(col - 1, field.width);
    }
    // Text position of the cursor when the visit ended.
    static int cursorOf(const PictureField& field) {
        return field.cursorColumn + field.firstVisible;
    }
    // Cursor column inside the field of every screen presented while waiting for a key.
    std::vector<int> cursorTrail() const {
        std::vector<int> trail;
        for (const TextScreen& s : terminal.frames()) trail.push_back(s.cursorCol() - col + 1);
        return trail;
    }

    ScriptedTerminal terminal{true};
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    Command command = cmdNone;
    Key key = 0;
    std::uint8_t insertMode = 1;
    StartMode startMode = smHome;
    bool readOnly = false;
    std::uint8_t ctrlAttr = 0x1E;
    std::vector<ReportedError> errors;
    std::vector<ReportedError> helpCalls;  // origin, item, help index as text
};
