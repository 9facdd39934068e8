/*
 * Gathers the caller's place, keys and error handler and the form's fixed settings into one
 * request, with firstKeyIsCharacter as its first-key test.
 */
#include "forms/edit_request.h"

#include <utility>

// The command alone decides; the key is in the signature because the request's firstKeyTest takes
// both.
bool firstKeyIsCharacter(Command command, Key /*key*/) {
    return command == cmdChar;
}

EditRequest makeEditRequest(const EditPlace& place, const EditKeys& keys, StartMode mode,
                            ErrorHandler errorHandler) {
    return EditRequest{
        .screen = place.screen,
        .row = place.row,
        .col = place.col,
        .textAttr = place.textAttr,
        .ctrlAttr = place.ctrlAttr,
        .passwordChar = passwordBullet,
        .startMode = mode,
        .readOnly = false,
        .command = keys.command,
        .key = keys.key,
        .insertMode = keys.insertMode,
        .errorHandler = std::move(errorHandler),
        .originCode = entryFormOrigin,
        .dispatcher = keys.dispatcher,
        .firstKeyTest = firstKeyIsCharacter,
    };
}
