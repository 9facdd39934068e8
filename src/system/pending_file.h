#pragma once
// The one file a fatal signal must remove: a save's temporary file between
// its creation and its rename, which holds the whole file (and so the
// password). The path is copied in beforehand, so the signal handler only
// reads a flag and calls unlink.

#include <string>

// Names the file; false (and nothing held) when the path does not fit.
bool holdPendingFile(const char* path);
// The file was renamed or removed: nothing to do on a signal any more.
void releasePendingFile();
// Removes the held file, if any. Async-signal-safe.
void removePendingFile();

// Creates a new owner-only file for writing, named `prefix` and six random
// letters or digits, and holds it; its name is set in `path`. The name is
// held before the file exists, so a signal at any moment, a real crash
// included, finds it held whenever it is there (removing a name not yet
// there is harmless), and let go before any other signal can act when the
// create fails, so a handler never removes another's file of that name.
// The caller holds back the signals it may; the descriptor, or -1 with errno
// set (ENAMETOOLONG when the path cannot be held).
int createPendingFile(const std::string& prefix, std::string& path);
