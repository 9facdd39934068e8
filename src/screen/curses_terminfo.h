#pragma once
// What terminfo says about the terminal, once setupterm has read its entry.
// Kept apart from curses_terminal.cpp; terminfo's own header, which defines
// every capability name as a macro, stays inside the curses files.

#include <string>
#include <utility>

#include "screen/screen_writer.h"

// The terminal's terminfo entry: read by load(), freed by the destructor.
class TerminfoEntry {
  public:
    TerminfoEntry() = default;
    ~TerminfoEntry();
    TerminfoEntry(const TerminfoEntry&) = delete;
    TerminfoEntry& operator=(const TerminfoEntry&) = delete;
    // The entry of TERM, for the terminal on fd. Throws std::runtime_error,
    // naming the type, when terminfo does not know it or it cannot place
    // the cursor.
    void load(int fd);

  private:
    bool loaded_ = false;
};

// A string capability without its padding ($<n>: delays for terminals of
// old, which nothing here needs), or "" when the terminal lacks it.
std::string capability(const char* name);
bool hasCapability(const char* name);

// What the terminal can do, from its terminfo entry and the multiplexer it
// runs in, if any.
TerminalTraits traitsFromTerminfo(bool utf8, bool colour);

// The terminal's size as the tty reports it, else as terminfo gives it.
std::pair<int, int> terminalSize(int fd);
