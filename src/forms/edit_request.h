#pragma once
// The one way to ask for an editing visit. The entry form, the line editor's
// tests and its fuzz target all build their requests here, so that what they
// exercise is the form's own rules, and a change of those reaches all three.

#include <cstdint>

#include "forms/picture_field.h"

// The form's first-key test: a visit's first key keeps the editor at its first
// key (where a foClearOnFirstChar field clears its text) only when it types a
// character.
bool firstKeyIsCharacter(Command command, Key key);

// Where the visit draws the field.
struct EditPlace {
    TextScreen& screen;
    int row, col;  // screen position of the field's first visible cell
    std::uint8_t textAttr, ctrlAttr;
};

// What the visit reads its keys from and leaves them in.
struct EditKeys {
    Command& command;  // in: a pending command (0 = none); out: the one that ended the visit
    Key& key;
    std::uint8_t& insertMode;
    KeyDispatcher& dispatcher;
};

// A request as the entry form makes it: the form's first-key test, errors to
// `errorHandler`, the password bullet, not read-only, the entry form's origin.
EditRequest makeEditRequest(const EditPlace& place, const EditKeys& keys, StartMode mode,
                            ErrorHandler errorHandler);
