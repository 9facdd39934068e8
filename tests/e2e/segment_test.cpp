// `brelta --nodelist --segment SEG FILE...` as a coordinator runs it on the
// week's mail, without a terminal: the net's segment with the applications
// applied on standard output, what was done on standard error, SEG untouched.

#include <string>
#include <vector>

#include "app/nodelist_compiler_rules.h"
#include "coordinator_run.h"

namespace {

using namespace forme2e;
using Lines = std::vector<std::pair<std::string, std::string>>;

// Net 234 as its coordinator keeps it: host nodes 5 and 7, hub 100 with
// 101 and 567, a flag of the coordinator's (IBN) and a user flag on 567.
const std::vector<std::string> net234 = {
    ";A Net 234 Nodelist Segment for Friday, January 2, 2026 -- Day number 002 : 31205",
    ";S",
    "Host,234,CHICAGO_NET,CHICAGO_IL,JOE_HOST,1-312-555-0000,9600,CM,XA",
    ",5,FIVE_BBS,CHICAGO_IL,SYSOP_FIVE,1-312-555-0005,9600,CM",
    ",7,SEVEN_BBS,CHICAGO_IL,SYSOP_SEVEN,1-312-555-0007,2400",
    ";",
    "Hub,100,EVANSTON_HUB,EVANSTON_IL,HUB_SYSOP,1-847-555-0100,9600,CM,XA",
    ",101,ONE_OH_ONE,EVANSTON_IL,SYSOP_101,1-847-555-0101,2400",
    ",567,OLD_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,2400,XA,IBN,U,ABC",
};

std::string segmentOf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out + "\x1a";
}

// An application of the form's 21 lines: last year's with these values.
std::string application(const std::string& status, const std::string& name,
                        const std::string& address, const std::string& baud, const std::string& hub,
                        bool wholeDay = false) {
    Lines lines = lastYearLines;
    lines[1].first = status;
    lines[2].first = name;
    lines[3].first = "JOHN SMITH";
    lines[4].first = address;
    lines[5].first = "312-555-1212";
    lines[7].first = "CHICAGO";
    lines[9].first = "IL Illinois";
    lines[11].first = baud;
    if (wholeDay) lines[12].first = lines[14].first = "00:00";
    if (wholeDay) lines[13].first = lines[15].first = "23:59";
    lines[20].first = hub;
    return fileOf(lines);
}

// A removal's 9 lines.
std::string removal(const std::string& address, const std::string& currentHub) {
    Lines lines(lastYearLines.begin(), lastYearLines.begin() + 7);
    lines[1].first = "REMOVE";
    lines[2].first = "FIVE BBS";
    lines[3].first = "SYSOP FIVE";
    lines[4].first = address;
    lines.push_back(lastYearLines[17]);
    lines.push_back({currentHub, "HUB ADDRESS"});
    return fileOf(lines);
}

// What a nodelist compiler checks of a segment: one Host line, every line
// 7-bit, at most 157 characters and ended by CR LF, every data line taken;
// the number order is the coordinator's own.
std::string compilerRefusal(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();
    int hosts = 0;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) return "a line without CR LF";
        const std::string line = bytes.substr(from, end - from);
        from = end + 2;
        if (line.starts_with(";")) {
            if (line.size() > 157) return line + ": longer than 157 characters";
            continue;
        }
        if (line.starts_with("Host,")) ++hosts;
        if (std::string why = nodelistrules::refusal(line); !why.empty()) return line + ": " += why;
    }
    return hosts == 1 ? "" : "not one Host line";
}

class SegmentE2e : public CoordinatorRun {
  protected:
    void SetUp() override {
        CoordinatorRun::SetUp();
        write("NET234.SEG", segmentOf(net234));
        write("u567.ZVN",
              application("UPDATE", "THE TIGER DEN", "1:234/567", "14400V", "1:234/100", true));
        write("a102.ZVN", application("ADD", "LAKE SHORE BBS", "1:234/102", "2400", "1:234/100"));
        write("a6.ZVN", application("ADD", "SOUTH SIDE BBS", "1:234/6", "9600", ""));
        write("r5.ZVN", removal("1:234/5", "1:234/0"));
    }
    Outcome segment(const std::vector<std::string>& args, const std::string& output = "") {
        std::vector<std::string> all{"--nodelist", "--segment", "NET234.SEG"};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, "/dev/null", output);
    }
};

// The manual's run: the four applications applied, byte for byte.
const std::string applied = segmentOf({
    net234[0],
    net234[1],
    net234[2],
    ",6,SOUTH_SIDE_BBS,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600",
    net234[4],
    net234[5],
    net234[6],
    net234[7],
    ",102,LAKE_SHORE_BBS,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,2400",
    ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B,XA,IBN,U,ABC",
});

TEST_F(SegmentE2e, TheApplicationsAppliedInTurn) {
    const Outcome run = segment({"u567.ZVN", "a102.ZVN", "a6.ZVN", "r5.ZVN"});
    EXPECT_EQ(run.out, applied);
    EXPECT_EQ(run.err,
              "u567.ZVN: updated 1:234/567\n"
              "; 1:234/567 UPDATE u567.ZVN: BINKLEY: X flag depends on its version\n"
              "a102.ZVN: added 1:234/102 under hub 1:234/100\n"
              "; 1:234/102 ADD a102.ZVN: not CM: BBS 08:30-none, file requests 01:00-06:00; "
              "BINKLEY: X flag depends on its version\n"
              "a6.ZVN: added 1:234/6 under host 1:234/0\n"
              "; 1:234/6 ADD a6.ZVN: 9600: V32, HST, H96 or PEP; not CM: BBS 08:30-none, file "
              "requests 01:00-06:00; BINKLEY: X flag depends on its version\n"
              "r5.ZVN: removed 1:234/5\n"
              "; 1:234/5 REMOVE r5.ZVN: delete node 5 (FIVE_BBS, SYSOP_FIVE) from net 234\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(compilerRefusal(run.out), "");
    EXPECT_EQ(readFile(dir / "NET234.SEG"), segmentOf(net234));
}

// Mixed with them, four that cannot be applied: each is named, changes
// nothing, and the others still apply.
TEST_F(SegmentE2e, WhatCannotBeAppliedIsNamedAndChangesNothing) {
    write("u999.ZVN", application("UPDATE", "NOWHERE BBS", "1:234/999", "2400", ""));
    write("a7.ZVN", application("ADD", "SEVEN AGAIN", "1:234/7", "2400", ""));
    write("a235.ZVN", application("ADD", "OTHER NET", "1:235/8", "2400", ""));
    write("r100.ZVN", removal("1:234/100", "1:234/0"));
    const Outcome run = segment(
        {"u999.ZVN", "u567.ZVN", "a7.ZVN", "a102.ZVN", "a235.ZVN", "a6.ZVN", "r100.ZVN", "r5.ZVN"});
    EXPECT_EQ(run.out, applied);
    EXPECT_EQ(compilerRefusal(run.out), "");
    EXPECT_EQ(run.status, 1);
    for (const char* said :
         {"u999.ZVN: cannot update 1:234/999: node 999 is not in the segment\n",
          "a7.ZVN: cannot add 1:234/7: node 7 is in the segment already\n",
          "a235.ZVN: 1:235/8 is of net 235, not this segment's net 234\n",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message, cut to fit
          "r100.ZVN: cannot remove 1:234/100: its Hub line still has nodes under it, which "
          "would fall under another hub\n",
          "u567.ZVN: updated 1:234/567\n", "r5.ZVN: removed 1:234/5\n"})
        EXPECT_NE(run.err.find(said), std::string::npos) << said << run.err;
    EXPECT_EQ(readFile(dir / "NET234.SEG"), segmentOf(net234));
}

// A segment that cannot be used, or standard output that takes nothing:
// exit 2, and nothing on standard output.
TEST_F(SegmentE2e, ASegmentThatCannotBeUsed) {
    write("ZONE.SEG", "Zone,1,NORTH_AMERICA,X,S,1-1,9600\r\n" + segmentOf(net234));
    write("EMPTY.SEG", ";A nothing here\r\n");
    write("BAD.SEG", ";A\r\nHost,234,N,X,S,1-1,9600\r\n,5,N,X,S\r\n");
    const std::pair<const char*, const char*> cases[] = {
        {"ZONE.SEG", "ZONE.SEG:1: a Zone line: this is no net's segment\n"},
        {"EMPTY.SEG", "EMPTY.SEG: no Host line: it is no net's segment\n"},
        {"BAD.SEG", "BAD.SEG:3: expected a data line of 7 fields or more, not 5\n"},
        {"missing.SEG", "missing.SEG: No such file or directory\n"},
        {".", ".: Is a directory\n"},
        {"", "'': No such file or directory\n"},
    };
    for (const auto& [seg, said] : cases) {
        const Outcome run = this->run({"--nodelist", "--segment", seg, "u567.ZVN"});
        EXPECT_EQ(run.status, 2) << seg;
        EXPECT_EQ(run.out, "") << seg;
        EXPECT_EQ(run.err, said);
    }

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--nodelist", "--segment"},
          {"--nodelist", "--segment", "-", "u567.ZVN"},
          {"--nodelist", "--segment", "NET234.SEG"},
          {"--nodelist", "--segment", "NET234.SEG", "--"},
          {"--nodelist", "u567.ZVN", "--segment", "NET234.SEG"}}) {
        const Outcome run = this->run(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << run.err;
    }

    // Standard output sent to SEG itself, emptied as `>NET234.SEG` empties it:
    // no "no Host line", but what happened.
    const Outcome same = segment({"u567.ZVN"}, (dir / "NET234.SEG").string());
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(same.err,
              "brelta: standard output is NET234.SEG itself, which is never written: send the "
              "segment to another file\n");

    write("NET234.SEG", segmentOf(net234));
    const Outcome full = segment({"u567.ZVN"}, "/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("brelta: cannot write the segment: No space left on device\n"),
              std::string::npos)
        << full.err;
}

}  // namespace
