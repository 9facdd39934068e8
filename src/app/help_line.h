#pragma once
// The help line: an unframed window over row 25 that shows the help text of
// the highlighted menu item, covering the key line while the menu runs.

#include <cstdint>
#include <optional>

#include "screen/window.h"

class TextScreen;

// Builds the help line across the full width of row 25; 0, or the
// construction status (8 when memory ran out).
std::uint16_t initHelpLine(std::optional<Window>& helpLine, TextScreen& screen);
