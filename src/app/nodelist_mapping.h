#pragma once
// What each MAXIMUM BAUD RATE item says in the nodelist: the speed field
// (FTS-5000 section 5.3, field 7), the modem flags the item certainly stands
// for (FTS-5001 section 5.2, in its order, spelled as section 5.11 spells
// them), and, where the item could be more than one protocol, the choice left
// to the coordinator. A "D" item is the dual-standard modem, HST and V.32bis
// in one. The line writer, the segment edit, the tests and the manual all
// follow this one table.

#include <array>
#include <span>
#include <string_view>

struct BaudMapping {
    std::string_view item;   // as the list shows it
    std::string_view speed;  // only 2400 or 9600: the tools' default speed table ends at 9600
    std::array<std::string_view, 2> modemFlags;  // unused ones empty
    std::string_view leftToCoordinator;          // "9600: V32, HST, H96 or PEP", or empty

    // The flags in use, in the order they are written.
    std::span<const std::string_view> flags() const;
};

// One row per item of the baud list, in the list's order.
std::span<const BaudMapping> baudMappings();

// The row of a list item, or none for a value the list does not hold.
const BaudMapping* baudMappingOf(std::string_view item);
