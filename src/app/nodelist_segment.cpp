/*
 * Keeps a net segment as a list of lines and edits it there. Parsing walks the bytes in file
 * order, sorts each line into comment, blank or data, and enters the data lines in indexes of
 * iterators into that list: by node number, by hub number, and per hub in number order. Insertion
 * and removal must change list and indexes together; they can because a std::list keeps its other
 * iterators valid. The edits look up nodes and hubs with at(), so one that is not there throws
 * std::out_of_range.
 */
#include "app/nodelist_segment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

#include "system/file_descriptor.h"
#include "text/strings.h"
#include "text/visible_text.h"

namespace {

// A whole zone's segment is a few megabytes; anything far past that is no
// net segment, and is not read on into memory.
constexpr std::size_t maxSegmentSize = std::size_t{64} * 1024 * 1024;
constexpr char endOfFileByte = '\x1a';
constexpr long largestNumber = 32767;

struct KeywordName {
    const char* name;
    SegmentKeyword keyword;
};
constexpr KeywordName keywords[] = {
    {"", SegmentKeyword::none},   {"Host", SegmentKeyword::host}, {"Hub", SegmentKeyword::hub},
    {"Pvt", SegmentKeyword::pvt}, {"Hold", SegmentKeyword::hold}, {"Down", SegmentKeyword::down},
};

// 1 to 32767, written as 1 to 5 digits.
std::optional<long> nodelistNumber(std::string_view text) {
    // Five digits reach 99999 at most, so the sum below cannot overflow before the range is
    // checked. Leading zeros pass: "00034" is 34.
    if (text.empty() || text.size() > 5) return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > largestNumber) return std::nullopt;
    return value;
}

// Empty when the line's keyword and number can be read, otherwise why not.
std::string parseData(SegmentLine& line) {
    // Checked first, so the messages below can quote a field as it stands. A tab, 0x09, is refused
    // here too.
    for (const char c : line.text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e)
            return "a data line holds only printable 7-bit ASCII (FTS-5000 section 5), not '" +
                   visibleText(std::string_view(&c, 1)) + "'";
    }
    const std::vector<std::string_view> fields = segmentFields(line.text);
    const std::string_view keyword = fields[0];
    if (sameIgnoringAsciiCase(keyword, "Zone") || sameIgnoringAsciiCase(keyword, "Region"))
        return "a " + std::string(keyword) + " line: this is no net's segment";
    bool known = false;
    for (const KeywordName& k : keywords) {
        // A line that starts with a comma, as ",34,...", has an empty first field and matches the
        // empty name: a normal node.
        if (!sameIgnoringAsciiCase(keyword, k.name)) continue;
        line.keyword = k.keyword;
        known = true;
    }
    if (!known)
        return "expected the keyword Host, Hub, Pvt, Hold, Down or none, not '" +
               std::string(keyword) + "'";
    if (fields.size() < segmentDataFields)
        return "expected a data line of 7 fields or more, not " + std::to_string(fields.size());
    const auto number = nodelistNumber(fields[1]);
    if (!number) return "expected a number 1 to 32767, not '" + std::string(fields[1]) + "'";
    line.number = *number;
    return {};
}

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

SegmentReadResult refused(std::size_t line, std::string problem) {
    SegmentReadResult result;
    result.problem = std::move(problem);
    result.problemLine = line;
    return result;
}

}  // namespace

// Yields at least one field, so callers may read the first unchecked; "a,,b" gives three, the
// middle one empty. The views point into text's bytes and last only as long as those do.
std::vector<std::string_view> segmentFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

SegmentReadResult NodelistSegment::parse(std::string_view bytes) {
    NodelistSegment segment;
    if (!bytes.empty() && bytes.back() == endOfFileByte) {
        segment.endOfFile_ = true;
        bytes.remove_suffix(1);
    }
    std::size_t number = 0;
    std::size_t hostLine = 0;
    long hub = 0;  // the one the lines read stand under
    std::unordered_map<long, std::size_t> lineOfNode;
    while (!bytes.empty()) {
        ++number;
        SegmentLine line;
        const std::size_t newline = bytes.find('\n');
        std::string_view text = bytes.substr(0, newline);
        if (newline != std::string_view::npos) {
            // Only a CR right before the LF belongs to the line end; a lone one at the end of the
            // file stays in the text, where a data line is refused for it.
            const bool cr = !text.empty() && text.back() == '\r';
            if (cr) text.remove_suffix(1);
            line.end = cr ? "\r\n" : "\n";
            bytes.remove_prefix(newline + 1);
        } else {
            bytes = {};
        }
        line.text = std::string(text);
        if (text.starts_with(';')) {
            line.kind = SegmentLineKind::comment;
        } else if (blank(text)) {
            line.kind = SegmentLineKind::blank;
        } else {
            line.kind = SegmentLineKind::data;
            if (std::string problem = parseData(line); !problem.empty())
                return refused(number, std::move(problem));
        }
        const Line at = segment.lines_.insert(segment.lines_.end(), std::move(line));
        if (at->kind != SegmentLineKind::data) continue;

        if (at->keyword == SegmentKeyword::host) {
            if (hostLine != 0)
                return refused(number, "a second Host line (the first is line " +
                                           std::to_string(hostLine) +
                                           "): a segment of one net holds one");
            hostLine = number;
            segment.net_ = at->number;
            segment.host_ = at;
            // Creates the host's group even if no node follows, since insert() finds it with at().
            segment.members_[0];
            continue;
        }
        if (hostLine == 0) return refused(number, "a node before the Host line");
        // Hubs and nodes share one numbering, whatever hub they stand under; the Host's own
        // number, a net, is not part of it.
        if (const auto seen = lineOfNode.find(at->number); seen != lineOfNode.end())
            return refused(number, "node " + std::to_string(at->number) + " again (it is on line " +
                                       std::to_string(seen->second) + ")");
        lineOfNode.emplace(at->number, number);
        // The nodes from here to the next Hub line are this hub's. The Hub line is indexed under
        // host 0 but left out of the host's group, so a new node of the host's is never placed
        // after it.
        if (at->keyword == SegmentKeyword::hub) {
            hub = at->number;
            segment.nodes_.emplace(at->number, Node{at, 0});
            segment.hubs_.emplace(at->number, at);
            segment.members_[hub];
            continue;
        }
        segment.nodes_.emplace(at->number, Node{at, hub});
        segment.members_[hub].emplace(at->number, at);
    }
    if (hostLine == 0) return refused(0, "no Host line: it is no net's segment");
    SegmentReadResult result;
    // Moving a std::list keeps iterators to its elements valid, so the indexes still lead to the
    // right lines.
    result.segment = std::move(segment);
    return result;
}

const SegmentLine* NodelistSegment::node(long number) const {
    const auto found = nodes_.find(number);
    return found == nodes_.end() ? nullptr : &*found->second.line;
}

bool NodelistSegment::isHub(long number) const {
    return hubs_.contains(number);
}

long NodelistSegment::hubOf(long number) const {
    return nodes_.at(number).hub;
}

bool NodelistSegment::hasNodes(long hub) const {
    const auto group = members_.find(hub);
    return group != members_.end() && !group->second.empty();
}

void NodelistSegment::insert(long hub, long number, std::string text) {
    auto& group = members_.at(hub);
    // With 10, 20 and 30 in the group, 25 finds 30 above it and goes right after 20, ahead of any
    // comment that followed 20.
    const auto above = group.upper_bound(number);
    Line before = hub == 0 ? host_ : hubs_.at(hub);
    if (above != group.begin()) before = std::prev(above)->second;
    // Empty only for the file's last line, onto which the new text would otherwise run.
    if (before->end.empty()) before->end = "\r\n";
    SegmentLine line;
    line.text = std::move(text);
    line.end = before->end;
    line.kind = SegmentLineKind::data;
    line.number = number;
    const Line at = lines_.insert(std::next(before), std::move(line));
    group.emplace(number, at);
    nodes_.emplace(number, Node{at, hub});
}

void NodelistSegment::replace(long number, std::string text) {
    // Only the text changes, so it must keep the number, and a hub must stay a hub: the indexes
    // are not rebuilt from it.
    nodes_.at(number).line->text = std::move(text);
}

void NodelistSegment::erase(long number) {
    // A copy, because the index entry goes before the list line its iterator names is erased.
    const Node node = nodes_.at(number);
    // erase() returns 1 for a hub, whose group then goes whole. Nodes left in it would name a hub
    // that is gone, and erasing them later would throw.
    if (hubs_.erase(number) != 0)
        members_.erase(number);
    else
        members_.at(node.hub).erase(number);
    nodes_.erase(number);
    lines_.erase(node.line);
}

std::string NodelistSegment::text() const {
    std::string out;
    for (const SegmentLine& line : lines_) {
        out += line.text;
        out += line.end;
    }
    if (endOfFile_) out += endOfFileByte;
    return out;
}

SegmentReadResult readNodelistSegment(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return refused(0, std::strerror(errno));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(0, std::strerror(errno));
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk, so no more than one buffer past the limit is ever held.
        if (bytes.size() > maxSegmentSize)
            return refused(0, "larger than 64 MiB: too large for a net's segment");
    }
    return NodelistSegment::parse(bytes);
}
