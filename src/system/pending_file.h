#pragma once
// The one file a fatal signal must remove: a save's temporary file between
// its creation and its rename, which holds the whole file (and so the
// password). The path is copied in beforehand, so the signal handler only
// reads a flag and calls unlink.

// Names the file; false (and nothing held) when the path does not fit.
bool holdPendingFile(const char* path);
// The file was renamed or removed: nothing to do on a signal any more.
void releasePendingFile();
// Removes the held file, if any. Async-signal-safe.
void removePendingFile();
