#pragma once
// The terminal's answer to "where is the cursor?" (ESC [ 6 n): ESC [ row ;
// column R, read among whatever keys were typed meanwhile.

#include <string>
#include <vector>

// Takes the complete reports out of `bytes`, in order, and returns their
// columns; everything else stays, as does a report cut off at the end.
std::vector<int> takeCursorReports(std::string& bytes);
