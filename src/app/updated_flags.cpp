#include "app/updated_flags.h"

#include <cctype>

#include "text/strings.h"

namespace {

// A letter of the online times' table (FTS-5001 section 5.7): A to X, a to x.
bool onlineTimeLetter(char c) {
    return (c >= 'A' && c <= 'X') || (c >= 'a' && c <= 'x');
}

// Tyz, "#nn" or "!nn" (strung together as "#02#09" too), and ICM: the flags
// section 5.11 does not allow beside CM.
bool goesWithCm(std::string_view flag) {
    if (flag.size() == 3 && flag[0] == 'T' && onlineTimeLetter(flag[1]) &&
        onlineTimeLetter(flag[2]))
        return true;
    if (sameIgnoringAsciiCase(flag, "ICM")) return true;
    if (flag.empty() || flag.size() % 3 != 0) return false;
    for (std::size_t i = 0; i < flag.size(); i += 3)
        if ((flag[i] != '#' && flag[i] != '!') ||
            !std::isdigit(static_cast<unsigned char>(flag[i + 1])) ||
            !std::isdigit(static_cast<unsigned char>(flag[i + 2])))
            return false;
    return true;
}

// The application always speaks for CM: its hours say whether the node
// takes mail all day.
bool spokenFor(const NodelistEntry& entry, std::string_view flag) {
    if (sameIgnoringAsciiCase(flag, "CM")) return true;
    if (entry.wholeDay && goesWithCm(flag)) return true;
    return entry.speaksForModemFlags && isModemFlag(flag);
}

}  // namespace

std::vector<std::string> updatedFlags(const NodelistEntry& entry,
                                      const std::vector<std::string_view>& old) {
    std::vector<std::string> flags = entry.flags;
    std::size_t user = 0;
    while (user < old.size() && !sameIgnoringAsciiCase(old[user], "U")) ++user;
    for (std::size_t i = 0; i < user; ++i)
        if (!old[i].empty() && !spokenFor(entry, old[i])) flags.emplace_back(old[i]);
    // The user flags are the node's own words, whatever they spell.
    for (std::size_t i = user; i < old.size(); ++i)
        if (!old[i].empty()) flags.emplace_back(old[i]);
    return flags;
}
