#include "app/updated_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/nodelist_segment.h"

namespace {

struct FlagCase {
    const char* own;  // the application's own flags, as the line writer gives them
    bool wholeDay, speaksForModemFlags;
    const char* old;       // the line's flags as they stand
    const char* expected;  // after the update
};

std::vector<std::string> split(const char* text) {
    std::vector<std::string> flags;
    if (*text == '\0') return flags;
    for (std::string_view f : segmentFields(text)) flags.emplace_back(f);
    return flags;
}

std::string joinedFlags(const std::vector<std::string>& flags) {
    std::string out;
    for (const std::string& f : flags) out += (out.empty() ? "" : ",") + f;
    return out;
}

TEST(UpdatedFlags, OwnFirstThenTheOldOnesItDoesNotSpeakForUserFlagsLast) {
    const FlagCase cases[] = {
        // Node 567 of the manual's example: 14400V, whole-day hours.
        {"CM,V32B", true, true, "XA,IBN,U,ABC", "CM,V32B,XA,IBN,U,ABC"},
        // CM is always the application's: removed when the hours are not whole-day.
        {"", false, false, "CM,XA,IBN", "XA,IBN"},
        {"", false, false, "cm,XA", "XA"},
        // With CM: the online times, mail periods and ICM go; without, they stay.
        {"CM", true, false, "TuB,#02#09,!17,ICM,XA,#09", "CM,XA"},
        {"", false, false, "TuB,#09,ICM,XA", "TuB,#09,ICM,XA"},
        // Not a T flag of section 5.7: Y and Z are no letters of its table.
        {"CM", true, false, "TYZ,Txa,Txy,TEST", "CM,TYZ,Txy,TEST"},
        // The modem flags go only when the baud item maps to flags, case ignored.
        {"V32B", false, true, "V32,v32b,HST,H16,ZYX,XA", "V32B,XA"},
        {"", false, false, "V32,HST,XA", "V32,HST,XA"},
        // Error correction is no modem flag (section 5.3).
        {"V32B", false, true, "MNP,V42,V42B,V32", "V32B,MNP,V42,V42B"},
        // User flags stay last, whatever they spell; empty fields go.
        {"CM,V32", true, true, "IBN,,u,CM,V32,", "CM,V32,IBN,u,CM,V32"},
        {"CM", true, false, "", "CM"},
    };
    for (const FlagCase& c : cases) {
        NodelistEntry entry;
        entry.kind = ApplicationKind::Update;
        entry.flags = split(c.own);
        entry.wholeDay = c.wholeDay;
        entry.speaksForModemFlags = c.speaksForModemFlags;
        const std::vector<std::string_view> old =
            *c.old == '\0' ? std::vector<std::string_view>{} : segmentFields(c.old);
        EXPECT_EQ(joinedFlags(updatedFlags(entry, old)), c.expected) << c.old;
    }
}

}  // namespace
