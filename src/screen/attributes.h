#pragma once
// Screen attributes: one byte, background in the high nibble, foreground in
// the low nibble. Every attribute the program uses comes as a pair; the text
// screen picks the member for the display in use.

#include <array>
#include <cstdint>

struct AttrPair {
    std::uint8_t colour;
    std::uint8_t mono;
};

// 31 pairs handed to a window, a menu, a list or a form.
using ColourScheme = std::array<AttrPair, 31>;
