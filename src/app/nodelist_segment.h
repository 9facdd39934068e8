#pragma once
// A net's segment of the nodelist (FTS-5000 sections 5 and 7), kept as text:
// every line's bytes and its own line end as read, each line parsed only as
// far as an edit needs (a comment, a blank line, or a data line's keyword
// and number), so that what no edit names comes out as it went in. Nodes are
// found by number and placed among their hub's nodes without a scan of the
// whole segment, so applying many applications to a zone's size stays fast.

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class SegmentLineKind { comment, blank, data };

// The keywords a net segment holds; a normal node's is empty.
enum class SegmentKeyword { none, host, hub, pvt, hold, down };

struct SegmentLine {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", or "" for a last line without one
    SegmentLineKind kind = SegmentLineKind::comment;
    SegmentKeyword keyword = SegmentKeyword::none;
    long number = 0;  // a data line's: the net for the Host, otherwise the node
};

// The longest line FTS-5000 section 5 lets a maintainer write, line end aside:
// the limit of every line --nodelist writes and every line an edit leaves.
constexpr std::size_t longestSegmentLine = 157;

// A data line's fields: keyword, number, name, location, sysop, phone and
// speed, then its flags.
constexpr std::size_t segmentDataFields = 7;

// A data line's fields as written, split at the commas.
std::vector<std::string_view> segmentFields(std::string_view text);

struct SegmentReadResult;

class NodelistSegment {
  public:
    // Its lines are found through iterators into its own list: moved, never copied.
    NodelistSegment(NodelistSegment&&) = default;
    NodelistSegment& operator=(NodelistSegment&&) = default;
    NodelistSegment(const NodelistSegment&) = delete;
    NodelistSegment& operator=(const NodelistSegment&) = delete;
    ~NodelistSegment() = default;

    // The bytes of a segment file: one Host line, nodes and hubs after it.
    static SegmentReadResult parse(std::string_view bytes);

    // The Host line's number.
    long net() const { return net_; }

    // The data line of a node (never the Host's), or none.
    const SegmentLine* node(long number) const;
    bool isHub(long number) const;
    // The hub a node stands under: its Hub line's number, 0 for the host
    // (a Hub line itself stands under the host). The node must be there.
    long hubOf(long number) const;
    // A Hub line that still has nodes under it.
    bool hasNodes(long hub) const;

    // A new node's data line (its number not in the segment yet) among the
    // nodes of `hub` (0: the host's own), after the greatest number below
    // its own, or right after the Hub or Host line when there is none. It
    // takes the line end of the line before it; a last line without one
    // gets CR LF, and so does the new line.
    void insert(long hub, long number, std::string text);
    // A node's line gets new text; its line end stays.
    void replace(long number, std::string text);
    // A node's line goes. A hub must have no nodes left under it.
    void erase(long number);

    // Every line with its own end, then a final 0x1A when the file had one.
    std::string text() const;

  private:
    NodelistSegment() = default;

    using Line = std::list<SegmentLine>::iterator;
    struct Node {
        Line line;
        long hub;  // 0: the host
    };

    std::list<SegmentLine> lines_;
    bool endOfFile_ = false;
    long net_ = 0;
    Line host_;
    std::unordered_map<long, Node> nodes_;
    // Per hub (0: the host), its nodes by number; a Hub line's own entry is
    // where its nodes start. Hub lines are no node of the host's here: the
    // host's own nodes end at the first Hub line.
    std::map<long, std::map<long, Line>> members_;
    std::unordered_map<long, Line> hubs_;
};

struct SegmentReadResult {
    std::optional<NodelistSegment> segment;
    // Why it cannot be used: the system's words, or what is wrong with line
    // problemLine (from 1; 0 for the segment as a whole).
    std::string problem;
    std::size_t problemLine = 0;
};

// Reads the file at path (never changing it) and parses it.
SegmentReadResult readNodelistSegment(const std::string& path);
