#include "app/nodelist_mapping.h"

#include <algorithm>

namespace {

// "2400" needs no flag: a 2400 listing without one means V.22bis. A plain
// 9600, 14400 or 16800 could be any of several protocols, so no flag is
// guessed; neither is V.42bis for "2400V".
constexpr std::array<BaudMapping, 12> mappings = {{
    {"2400", "2400", {}, ""},
    {"2400V", "2400", {}, "2400V: V42B?"},
    {"9600", "9600", {}, "9600: V32, HST, H96 or PEP"},
    {"9600V", "9600", {"V32"}, ""},
    {"9600H", "9600", {"HST"}, ""},
    {"14400", "9600", {}, "14400: V32B or H14"},
    {"14400V", "9600", {"V32B"}, ""},
    {"14400H", "9600", {"H14"}, ""},
    {"14400D", "9600", {"V32B", "H14"}, ""},
    {"16800", "9600", {}, "16800: H16 or ZYX"},
    {"16800H", "9600", {"H16"}, ""},
    {"16800D", "9600", {"V32B", "H16"}, ""},
}};

}  // namespace

std::span<const std::string_view> BaudMapping::flags() const {
    const auto used = std::find(modemFlags.begin(), modemFlags.end(), std::string_view{});
    return {modemFlags.begin(), used};
}

std::span<const BaudMapping> baudMappings() {
    return mappings;
}

const BaudMapping* baudMappingOf(std::string_view item) {
    const auto row = std::find_if(mappings.begin(), mappings.end(),
                                  [item](const BaudMapping& m) { return m.item == item; });
    return row == mappings.end() ? nullptr : &*row;
}
