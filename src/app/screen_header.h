#pragma once
// The fixed screen furniture: light-shade background, the header box on rows
// 1 to 3 and the key line on row 25. Painted at start-up and by every form
// when it opens.

#include <array>
#include <string>

#include "screen/keys.h"

class TextScreen;

// 78 characters with blanks at its positions 32 to 42, where the program's
// name is written over it.
extern const std::string noticeLine;

void drawScreenHeader(TextScreen& screen);

// The key line's row, and its two keys as drawn: the key's name in red, then
// its word, from a column on. A form takes a click on either as the key.
inline constexpr int keyLineRow = 25;
struct KeyLineEntry {
    int col;
    const char* name;
    const char* word;
    Key key;
};
inline constexpr std::array<KeyLineEntry, 2> keyLine = {{
    {1, "ESC", "-EXIT", keys::esc},
    {10, "F10", "-SAVE", keys::f10},
}};
