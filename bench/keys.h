// The bytes an xterm sends for the keys the benchmark presses.
#pragma once

#include <string>
#include <string_view>

namespace bench {

// A key name (up, down, left, right, home, end, enter, esc, tab, backspace, f1, f10) or,
// for anything else, the text itself. Cursor keys follow the cursor-key mode the
// program chose, as a real terminal does.
std::string keyBytes(std::string_view name, bool applicationCursorKeys);

// Whether the program's output so far leaves the terminal in application cursor-key
// mode (DECCKM, the mode curses programs switch on with the keypad).
bool applicationCursorKeys(std::string_view output);

}  // namespace bench
