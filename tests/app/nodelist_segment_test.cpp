/*
 * Parses nodelist segments from byte strings and checks which texts are accepted, what a refusal
 * reports and how edits change the stored text. Input goes through NodelistSegment::parse, whose
 * result carries either a segment or a problem with its line number. Tests that need a segment
 * unwrap that result through parsed(), while the refusal table reads it directly. Each test builds
 * its own segments, so the tests can run in any order.
 */
#include "app/nodelist_segment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// For input that parse must accept: a refusal is recorded as a test failure with the line and
// reason parse gave.
NodelistSegment parsed(const std::string& bytes) {
    SegmentReadResult read = NodelistSegment::parse(bytes);
    if (!read.segment) ADD_FAILURE() << read.problemLine << ": " << read.problem;
    return std::move(*read.segment);
}

// Every byte as it came: mixed line ends, a last line without one, keywords
// in any case, comments, blank lines and the final 0x1A.
TEST(NodelistSegment, KeepsEveryByteAndKnowsWhereEachNodeStands) {
    const std::string bytes =
        ";A Net 234 for Friday, January 2, 2026 -- Day number 002 : 12345\r\n"
        "\r\n"
        "HOST,234,NET_234,CHICAGO_IL,JOE_HOST,1-312-555-0000,9600,CM\r\n"
        ",5,FIVE,CHICAGO_IL,S_5,1-312-555-0005,9600\n"
        "pvt,7,SEVEN,CHICAGO_IL,S_7,-Unpublished-,300,\r\n"
        " \t\r\n"
        ";S hubs\r\n"
        "Hub,100,HUB,EVANSTON_IL,S_100,1-847-555-0100,9600,CM\r\n"
        "Hold,101,ONE,EVANSTON_IL,S_101,1-847-555-0101,2400\r\n"
        "hub,200,HUB_TWO,SKOKIE_IL,S_200,1-847-555-0200,9600\r\n"
        "Down,201,TWO,SKOKIE_IL,S_201,1-847-555-0201,2400\x1a";
    const NodelistSegment segment = parsed(bytes);
    EXPECT_EQ(segment.text(), bytes);
    EXPECT_EQ(segment.net(), 234);
    EXPECT_EQ(segment.node(234), nullptr);  // the host's number is the net
    ASSERT_NE(segment.node(7), nullptr);
    EXPECT_EQ(segment.node(7)->keyword, SegmentKeyword::pvt);
    EXPECT_EQ(segment.node(201)->end, "");
    // A node's hub follows from its place in the file, not from its number: nodes after a Hub line
    // belong to it until the next Hub line. Nodes 5 and 7 stand before the first one and give 0,
    // as does hub 100 itself, while 101 follows Hub 100 and 201 follows Hub 200.
    EXPECT_EQ(segment.hubOf(5), 0);
    EXPECT_EQ(segment.hubOf(7), 0);
    EXPECT_EQ(segment.hubOf(100), 0);
    EXPECT_EQ(segment.hubOf(101), 100);
    EXPECT_EQ(segment.hubOf(201), 200);
    EXPECT_TRUE(segment.isHub(200));
    EXPECT_FALSE(segment.isHub(101));
    EXPECT_TRUE(segment.hasNodes(100));
}

// Lines count from 1, comment lines included; 0 means the problem lies in the text as a whole, not
// in one line.
struct Refused {
    const char* bytes;
    std::size_t line;
    const char* problem;
};

TEST(NodelistSegment, RefusesWhatIsNoNetSegment) {
    // Messages quote keywords and numbers as written, but show an unprintable byte as a backslash
    // and three octal digits: 0xE9 is 233, or 3*64 + 5*8 + 1, hence \351.
    const Refused cases[] = {
        {"", 0, "no Host line: it is no net's segment"},
        {";A comments only\r\n\x1a", 0, "no Host line: it is no net's segment"},
        {"Zone,1,Z,X,S,1-1,9600\r\nHost,234,N,X,S,1-1,9600\r\n", 1,
         "a Zone line: this is no net's segment"},
        {"Host,234,N,X,S,1-1,9600\r\nregion,10,R,X,S,1-1,9600\r\n", 2,
         "a region line: this is no net's segment"},
        {"Host,234,N,X,S,1-1,9600\r\nHost,235,N,X,S,1-1,9600\r\n", 2,
         "a second Host line (the first is line 1): a segment of one net holds one"},
        {",5,N,X,S,1-1,9600\r\nHost,234,N,X,S,1-1,9600\r\n", 1, "a node before the Host line"},
        {"Host,234,N,X,S,1-1,9600\n,5,N,X,S,1-1,9600\nHub,5,N,X,S,1-1,9600\n", 3,
         "node 5 again (it is on line 2)"},
        {"Host,234,N,X,S,1-1,9600\n;\nPoint,1,N,X,S,1-1,9600\n", 3,
         "expected the keyword Host, Hub, Pvt, Hold, Down or none, not 'Point'"},
        {"Host,234,N,X,S,1-1,9600\nHello there\n", 2,
         "expected the keyword Host, Hub, Pvt, Hold, Down or none, not 'Hello there'"},
        {"Host,234,N,X,S,1-1,9600\n,0,N,X,S,1-1,9600\n", 2,
         "expected a number 1 to 32767, not '0'"},
        {"Host,234,N,X,S,1-1,9600\n,32768,N,X,S,1-1,9600\n", 2,
         "expected a number 1 to 32767, not '32768'"},
        {"Host,,N,X,S,1-1,9600\n", 1, "expected a number 1 to 32767, not ''"},
        {"Host,234,N,X,S,1-1,9600\n,5,N,X,S,1-1\n", 2,
         "expected a data line of 7 fields or more, not 6"},
        {"Host,234,N,X,S,1-1,9600\n,5,N\tM,X,S,1-1,9600\n", 2,
         "a data line holds only printable 7-bit ASCII (FTS-5000 section 5), not '\\011'"},
        {"Host,234,N,X,S,1-1,9600\n,5,CAF\xe9,X,S,1-1,9600\n", 2,
         "a data line holds only printable 7-bit ASCII (FTS-5000 section 5), not '\\351'"},
        {"Host,234,N,X,S,1-1,9600\r\r\n", 1,
         "a data line holds only printable 7-bit ASCII (FTS-5000 section 5), not '\\015'"},
        // Only the file's last byte ends it; one before a line end is in a line.
        {"Host,234,N,X,S,1-1,9600\r\n\x1a\r\n", 2,
         "a data line holds only printable 7-bit ASCII (FTS-5000 section 5), not '\\032'"},
    };
    for (const Refused& c : cases) {
        const SegmentReadResult read = NodelistSegment::parse(c.bytes);
        EXPECT_FALSE(read.segment) << c.bytes;
        EXPECT_EQ(read.problemLine, c.line) << c.bytes;
        EXPECT_EQ(read.problem, c.problem) << c.bytes;
    }
}

TEST(NodelistSegment, ANewLineTakesTheLineEndBeforeIt) {
    NodelistSegment lf = parsed("Host,234,N,X,S,1-1,9600\n,5,N,X,S,1-1,9600\n\x1a");
    // The first argument is the hub, with 0 for none as in hubOf, and the line is passed without
    // its end. Number order sets the place: 7 goes after 5, then 1 goes between the Host line and
    // 5.
    lf.insert(0, 7, ",7,NEW");
    lf.insert(0, 1, ",1,FIRST");
    EXPECT_EQ(lf.text(), "Host,234,N,X,S,1-1,9600\n,1,FIRST\n,5,N,X,S,1-1,9600\n,7,NEW\n\x1a");

    // After a last line without an end, both get CR LF; the 0x1A stays last.
    NodelistSegment open = parsed("Host,234,N,X,S,1-1,9600\n,5,N,X,S,1-1,9600\x1a");
    open.insert(0, 7, ",7,NEW");
    EXPECT_EQ(open.text(), "Host,234,N,X,S,1-1,9600\n,5,N,X,S,1-1,9600\r\n,7,NEW\r\n\x1a");

    NodelistSegment erased = parsed("Host,234,N,X,S,1-1,9600\r\n,5,N,X,S,1-1,9600");
    // Erasing node 5 takes away the unended last line, so the Host line is last and the new line
    // copies its CR LF.
    erased.erase(5);
    erased.insert(0, 3, ",3,NEW");
    EXPECT_EQ(erased.text(), "Host,234,N,X,S,1-1,9600\r\n,3,NEW\r\n");
    EXPECT_EQ(erased.node(5), nullptr);
    EXPECT_EQ(erased.hubOf(3), 0);
}

}  // namespace
