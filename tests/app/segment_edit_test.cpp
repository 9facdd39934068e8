/*
 * Applies lists of applications to a parsed nodelist segment and checks the messages and the
 * resulting text. Each case parses the same nine lines of net 234 afresh, then hands its entries
 * in order to applyToSegment, which edits that one segment in place, so a later entry meets what
 * the earlier ones left. The lines and notes that come back are gathered into one list. Whole
 * texts are compared at the end, so a line changed by mistake fails a case just as a wrong edit
 * does.
 */
#include "app/segment_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A small net: host nodes 5 and 7, hub 100 with 101 and 567.
const Lines net234 = {
    ";A Net 234 for Friday, January 2, 2026 -- Day number 002 : 12345",
    ";S",
    "Host,234,CHICAGO_NET,CHICAGO_IL,JOE_HOST,1-312-555-0000,9600,CM,XA",
    ",5,FIVE_BBS,CHICAGO_IL,SYSOP_FIVE,1-312-555-0005,9600,CM",
    ",7,SEVEN_BBS,CHICAGO_IL,SYSOP_SEVEN,1-312-555-0007,2400",
    ";",
    "Hub,100,HUB_100,EVANSTON_IL,HUB_SYSOP,1-847-555-0100,9600,CM,XA",
    ",101,ONE_OH_ONE,EVANSTON_IL,SYSOP_101,1-847-555-0101,2400",
    ",567,OLD_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,2400,XA,IBN,U,ABC",
};

// Ends each line with CR LF and the text with the byte 0x1A, the DOS end-of-file mark. Both the
// parsed input and the expected text come from here, so text() must give these endings back byte
// for byte.
std::string segmentOf(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out + "\x1a";
}

// The zone is fixed at 1 and the last part stays empty. Where a case fills it in, as {1, 234, 100,
// 1}, the messages show 1:234/100.1.
NodeAddress at(long net, long node) {
    return {1, net, node, std::nullopt};
}

// An application as the line writer makes it, for node `node` of net 234.
NodelistEntry entry(ApplicationKind kind, long node, std::optional<NodeAddress> hub = {}) {
    NodelistEntry e;
    e.kind = kind;
    e.address = at(234, node);
    e.hub = hub;
    // A removal carries just its address and hub; the fields below keep their defaults.
    if (kind == ApplicationKind::Removal) return e;
    e.name = "BBS_" + std::to_string(node);
    e.location = "CHICAGO_IL";
    e.sysop = "SYSOP_" + std::to_string(node);
    // Adding 1000 keeps the last group at four digits for the nodes used here: node 7 gives
    // 1-312-555-1007.
    e.phone = "1-312-555-" + std::to_string(1000 + node);
    e.speed = "2400";
    return e;
}

// Location, sysop and phone match what node 567 already has, so name, speed and flags are what
// change. The old XA,IBN,U,ABC follow the new CM,V32B in the expected line.
NodelistEntry tigerDenUpdate() {
    NodelistEntry e = entry(ApplicationKind::Update, 567, at(234, 100));
    e.name = "THE_TIGER_DEN";
    e.sysop = "JOHN_SMITH";
    e.phone = "1-312-555-1212";
    e.speed = "9600";
    e.flags = {"CM", "V32B"};
    e.wholeDay = true;
    e.speaksForModemFlags = true;
    return e;
}

// A note adds a second string for the same application, so `said` can be longer than `applied`:
// the last case has four applications and six strings.
struct EditCase {
    const char* what;
    std::vector<NodelistEntry> applied;
    bool eachApplied;  // or each refused
    Lines said;        // per application: what was done or why not, then a note if any
    Lines result;      // the segment's lines after
};

TEST(SegmentEdit, AppliesEachInTurnAndChangesNothingElse) {
    const NodelistEntry absent = entry(ApplicationKind::Update, 999);
    NodelistEntry otherNet = entry(ApplicationKind::New, 8);
    // entry() builds addresses in net 234 only, so the foreign net has to be set afterwards.
    otherNet.address = at(235, 8);
    NodelistEntry longer = entry(ApplicationKind::Update, 7);
    // Makes the line for node 7 too long: 120 for the name, 1 for the number, 10 for the location,
    // 7 for the sysop, 14 for the phone, 4 for the speed and 6 commas come to 162, past the limit
    // of 157.
    longer.name = std::string(120, 'N');
    // A new node goes in by number within its group: 102 lands between 101 and 567 under hub 100,
    // and 6, which names no hub, takes its place under the host. The 234 on the Host line is a net
    // number, so an update of node 234 finds nothing. Hub 100 can be removed only once 101 and 567
    // are gone, which makes the order of the third case matter.
    const EditCase cases[] = {
        {"an update, two adds and a removal",
         {tigerDenUpdate(), entry(ApplicationKind::New, 102, at(234, 100)),
          entry(ApplicationKind::New, 6), entry(ApplicationKind::Removal, 5)},
         true,
         {"updated 1:234/567", "added 1:234/102 under hub 1:234/100",
          "added 1:234/6 under host 1:234/0", "removed 1:234/5"},
         {net234[0], net234[1], net234[2], ",6,BBS_6,CHICAGO_IL,SYSOP_6,1-312-555-1006,2400",
          net234[4], net234[5], net234[6], net234[7],
          ",102,BBS_102,CHICAGO_IL,SYSOP_102,1-312-555-1102,2400",
          ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B,XA,IBN,U,ABC"}},
        {"problems change nothing",
         {absent, entry(ApplicationKind::New, 7), otherNet, entry(ApplicationKind::Removal, 100),
          entry(ApplicationKind::Removal, 999), entry(ApplicationKind::Update, 234),
          entry(ApplicationKind::New, 8, at(234, 7)), entry(ApplicationKind::New, 8, at(235, 100)),
          entry(ApplicationKind::New, 8, NodeAddress{1, 234, 100, 1}), longer},
         false,
         {"cannot update 1:234/999: node 999 is not in the segment",
          "cannot add 1:234/7: node 7 is in the segment already",
          "1:235/8 is of net 235, not this segment's net 234",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message, cut to fit
          "cannot remove 1:234/100: its Hub line still has nodes under it, which would fall "
          "under another hub",
          "cannot remove 1:234/999: node 999 is not in the segment",
          "cannot update 1:234/234: node 234 is not in the segment",
          "cannot add 1:234/8: its hub 1:234/7 is no Hub line of net 234",
          "cannot add 1:234/8: its hub 1:235/100 is no Hub line of net 234",
          "cannot add 1:234/8: its hub 1:234/100.1 is no Hub line of net 234",
          "cannot update 1:234/7: its line would be 162 characters, past the 157 FTS-5000 "
          "section 5 allows"},
         net234},
        {"an ADD then an UPDATE of it; a hub emptied, then removed; net/0 is the host",
         {entry(ApplicationKind::New, 1, at(234, 0)), entry(ApplicationKind::Update, 1),
          entry(ApplicationKind::Removal, 101), entry(ApplicationKind::Removal, 567),
          entry(ApplicationKind::Removal, 100)},
         true,
         {"added 1:234/1 under host 1:234/0", "updated 1:234/1", "removed 1:234/101",
          "removed 1:234/567", "removed 1:234/100"},
         {net234[0], net234[1], net234[2], ",1,BBS_1,CHICAGO_IL,SYSOP_1,1-312-555-1001,2400",
          net234[3], net234[4], net234[5]}},
        {"an UPDATE keeps the keyword and the number as written, and notes another hub",
         {entry(ApplicationKind::Update, 100, at(234, 100)),
          entry(ApplicationKind::Update, 101, at(234, 0)),
          entry(ApplicationKind::Update, 5, at(234, 300)), entry(ApplicationKind::Update, 7)},
         true,
         {"updated 1:234/100", "updated 1:234/101",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message, cut to fit
          "note: 1:234/101 stays under hub 1:234/100, not host 1:234/0: moving a node is the "
          "coordinator's decision",
          "updated 1:234/5",
          "note: its hub 1:234/300 is no hub of net 234; 1:234/5 stays under host 1:234/0",
          "updated 1:234/7"},
         {net234[0], net234[1], net234[2], ",5,BBS_5,CHICAGO_IL,SYSOP_5,1-312-555-1005,2400",
          ",7,BBS_7,CHICAGO_IL,SYSOP_7,1-312-555-1007,2400", net234[5],
          "Hub,100,BBS_100,CHICAGO_IL,SYSOP_100,1-312-555-1100,2400,XA",
          ",101,BBS_101,CHICAGO_IL,SYSOP_101,1-312-555-1101,2400", net234[8]}},
    };
    for (const EditCase& c : cases) {
        SegmentReadResult read = NodelistSegment::parse(segmentOf(net234));
        // Has to stop the test here, since the loop below dereferences the segment.
        ASSERT_TRUE(read.segment) << read.problem;
        Lines said;
        for (const NodelistEntry& e : c.applied) {
            const SegmentEdit edit = applyToSegment(*read.segment, e);
            said.push_back(edit.line);
            // The note goes straight after its own application's line, the order in which `said`
            // lists them.
            if (!edit.note.empty()) said.push_back(edit.note);
            EXPECT_EQ(edit.applied, c.eachApplied) << edit.line;
        }
        EXPECT_EQ(said, c.said) << c.what;
        // For the refused case the expected text is net234 itself, which shows that ten refusals
        // in a row left no trace.
        EXPECT_EQ(read.segment->text(), segmentOf(c.result)) << c.what;
    }
}

}  // namespace
