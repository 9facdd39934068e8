#pragma once
// The notice shown instead of the screen while the terminal is smaller than
// 80 x 25. In any size it says, as far as the cells allow, what size is
// needed and that Ctrl-C quits: the full sentence wrapped into lines that
// fit, or a shorter one where the terminal is very small. No line reaches the
// last column, so none can make the terminal scroll.

#include <string>
#include <vector>

// The lines, top to bottom, for a terminal of rows x cols; the writer centres them.
std::vector<std::string> tooSmallNoticeLines(int rows, int cols);
