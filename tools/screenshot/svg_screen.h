#pragma once
// A picture of the text screen as SVG: every cell in its PC colours, the
// glyphs in a monospace font, exactly as the cells and attributes stand.
// The cursor is not drawn: a still picture has no blinking cursor to show.

#include <string>

class TextScreen;

// `title` becomes the picture's accessible name (<title>).
std::string screenToSvg(const TextScreen& screen, const std::string& title);
