#pragma once
// The fixed screen furniture: light-shade background, the header box on rows
// 1 to 3 and the key line on row 25. Painted at start-up and by every form
// when it opens.

#include <string>

class TextScreen;

// 78 characters with blanks at its positions 32 to 42, where the program's
// name is written over it.
extern const std::string noticeLine;

void drawScreenHeader(TextScreen& screen);
