#pragma once
// Saving a file that holds the system password, so that nothing in the
// folder can subvert it: a temporary file beside the name, made owner-only,
// written, flushed and renamed over the name. A folder that takes no new file
// may still hold the user's own file of the name; that one is written over in
// place, but only when it is a regular file with no other link and already
// owner-only: a reader who opened one that was open to others may still hold
// it, and would read the new bytes through it; its old bytes are read first,
// so a save that fails part way puts them back. A fatal signal between
// creating the temporary file and renaming it removes it; one that comes
// while a file is written over in place, a crash signal sent by kill
// included, waits until it is whole on disk.

#include <string>

// What a save did. On failure the file of the name is as it was, byte for
// byte, unless damaged is set: a write over it in place failed part way and
// even putting its old bytes back failed. reason says what went wrong first,
// in the system's words where it has them (e.g. "Permission denied").
struct SaveResult {
    bool ok = false;  // a result nobody filled in is no success
    std::string fileName;
    std::string reason;
    bool damaged = false;
};

// Writes bytes as the file `name`, replacing one of the same name unless
// that one is read-only or a folder.
SaveResult saveFile(const std::string& name, const std::string& bytes);

// For tests: the points a save may be held at, with the path it is writing.
// The hook returns 0 to go on, or an errno value the step then fails with.
enum class SaveStep {
    created,      // the temporary file made and held for removal, nothing written yet
    written,      // the temporary file written and flushed, just before the rename
    overwriting,  // in place: the old bytes read, room for the new ones taken, none written
    cutting,      // in place: the new bytes written, the file not yet cut to their length
    flushing,     // in place: the new file whole, not yet flushed to disk
    puttingBack,  // in place: a step failed, the old bytes not yet put back
};
using SaveStepHook = int (*)(SaveStep step, const std::string& path);
void setSaveStepHook(SaveStepHook hook);  // nullptr: none
