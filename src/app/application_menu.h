#pragma once
// The application-type menu: NEW, UPDATED and REMOVAL APPLICATION in a small
// framed window in the middle of the screen, and the procedures installed on it.

#include <cstdint>
#include <string>

#include "screen/attributes.h"

class Console;
class Menu;
class Window;
struct MenuItem;

// Keys of the menu's items, as currentItemKey reports them.
constexpr std::int32_t newApplicationKey = 0;
constexpr std::int32_t updateApplicationKey = 1;
constexpr std::int32_t removalApplicationKey = 2;

// Builds the menu with its window, frame, shadow, header and items; 0, or the
// construction status.
std::uint16_t initApplicationMenu(Menu& menu, const ColourScheme& colours);

// Item-help procedure: writes the item's help text (blank without an item)
// over the whole help line, keeping the attributes it was drawn with.
void showItemHelp(Window& helpLine, const MenuItem* item);

// Error procedure: one beep. The code is left as it is and the message is
// never shown.
void beepOnError(Console& console, std::uint8_t origin, std::uint16_t& code,
                 const std::string& message);
