#pragma once
// Saving a file that holds the system password, so that nothing in the
// folder can subvert it: a temporary file beside the name, made owner-only,
// written, flushed and renamed over the name. A folder that takes no new file
// may still hold the user's own file of the name; that one is written over in
// place, but only when it is a regular file with no other link and already
// owner-only: a reader who opened one that was open to others may still hold
// it, and would read the new bytes through it. A fatal signal between creating the temporary file
// and renaming it removes it; one that comes while a file is written over in
// place waits until the bytes are on disk.

#include <string>

// What a save did. On failure nothing on disk has changed, except when a
// write over a file in place fails part way (an I/O error, not a full disk):
// it may then hold some of the new bytes.
// reason says what went wrong, in the system's words where it has them
// (e.g. "Permission denied").
struct SaveResult {
    bool ok = false;  // a result nobody filled in is no success
    std::string fileName;
    std::string reason;
};

// Writes bytes as the file `name`, replacing one of the same name unless
// that one is read-only or a folder.
SaveResult saveFile(const std::string& name, const std::string& bytes);

// For tests: the points a save may be held at, with the path it is writing.
enum class SaveStep {
    written,      // the temporary file written and flushed, just before the rename
    overwriting,  // in place: room for the new bytes taken, none of them written yet
};
using SaveStepHook = void (*)(SaveStep step, const std::string& path);
void setSaveStepHook(SaveStepHook hook);  // nullptr: none
