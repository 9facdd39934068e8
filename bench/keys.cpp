/*
 * Translates key names into terminal byte sequences and finds out from a program's output which
 * cursor-key mode it has chosen. Callers pass the result of applicationCursorKeys into keyBytes
 * just before sending, since the program may switch modes between keys.
 */
#include "keys.h"

#include <array>

namespace bench {

namespace {

struct CursorKey {
    std::string_view name;
    char final;
};

constexpr std::array<CursorKey, 6> cursorKeys{
    {{"up", 'A'}, {"down", 'B'}, {"right", 'C'}, {"left", 'D'}, {"home", 'H'}, {"end", 'F'}}};

struct FixedKey {
    std::string_view name;
    std::string_view bytes;
};

constexpr std::array<FixedKey, 6> fixedKeys{{{"enter", "\r"},
                                             {"esc", "\x1b"},
                                             {"tab", "\t"},
                                             {"backspace", "\x7f"},
                                             {"f1", "\x1bOP"},
                                             {"f10", "\x1b[21~"}}};

}  // namespace

std::string keyBytes(std::string_view name, bool applicationCursorKeys) {
    // "up" becomes ESC O A in application mode and ESC [ A otherwise; only these six keys depend
    // on the mode.
    for (const CursorKey& k : cursorKeys)
        if (k.name == name) return std::string(applicationCursorKeys ? "\x1bO" : "\x1b[") + k.final;
    for (const FixedKey& k : fixedKeys)
        if (k.name == name) return std::string(k.bytes);
    return std::string(name);
}

bool applicationCursorKeys(std::string_view output) {
    // The last switch in the output wins: on, off, on leaves the mode on.
    const auto on = output.rfind("\x1b[?1h");
    const auto off = output.rfind("\x1b[?1l");
    if (on == std::string_view::npos) return false;
    return off == std::string_view::npos || on > off;
}

}  // namespace bench
