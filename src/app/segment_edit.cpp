/*
 * Turns one application into at most one change of the segment, and a line that says what came of
 * it. applyToSegment checks the net and hands over to add, update or remove; these make their
 * checks first and touch the segment last, so a refusal leaves it as it was. The segment is
 * changed in place, so the next application sees what this one did.
 */
#include "app/segment_edit.h"

#include <utility>
#include <vector>

#include "app/updated_flags.h"

namespace {

// "1:234/567" in the application's zone (a net segment names none), "1:234/0" for the host.
std::string nodeText(const NodelistEntry& entry, long node) {
    return addressText({entry.address.zone, entry.address.net, node, std::nullopt});
}

std::string hubText(const NodelistEntry& entry, long hub) {
    return (hub == 0 ? "host " : "hub ") + nodeText(entry, hub);
}

// The hub HUB ADDRESS names in this segment: a Hub line's number, 0 for the
// host (net/0), none for anything else.
std::optional<long> namedHub(const NodelistSegment& segment, const NodeAddress& hub) {
    // The zone is not compared, as a segment names none. In net 234, 1:234/100 gives 100 only when
    // that is a Hub line, 1:234/0 gives 0, and an address with a point gives none.
    if (hub.net != segment.net() || hub.point) return std::nullopt;
    if (hub.node == 0 || segment.isHub(hub.node)) return hub.node;
    return std::nullopt;
}

SegmentEdit refused(std::string why) {
    return {false, std::move(why), {}};
}

// Past the length FTS-5000 section 5 allows, what is wrong; otherwise empty.
std::string tooLong(const std::string& verb, const std::string& address, const std::string& line) {
    // A line of exactly longestSegmentLine characters still passes.
    if (line.size() <= longestSegmentLine) return {};
    return "cannot " + verb + " " + address + ": its line would be " + std::to_string(line.size()) +
           " characters, past the " + std::to_string(longestSegmentLine) +
           " FTS-5000 section 5 allows";
}

SegmentEdit add(NodelistSegment& segment, const NodelistEntry& entry, const std::string& address) {
    const long node = entry.address.node;
    if (segment.node(node) != nullptr)
        return refused("cannot add " + address + ": node " + std::to_string(node) +
                       " is in the segment already");
    // An application that names no hub puts its node under the host.
    long hub = 0;
    if (entry.hub) {
        const std::optional<long> named = namedHub(segment, *entry.hub);
        if (!named)
            return refused("cannot add " + address + ": its hub " + addressText(*entry.hub) +
                           " is no Hub line of net " + std::to_string(segment.net()));
        hub = *named;
    }
    std::string line = dataLine(entry);
    if (std::string problem = tooLong("add", address, line); !problem.empty())
        return refused(std::move(problem));
    segment.insert(hub, node, std::move(line));
    return {true, "added " + address + " under " + hubText(entry, hub), {}};
}

// A Hub line stands under the host, and is its own nodes' hub.
bool standsUnder(const NodelistSegment& segment, long node, long hub) {
    return segment.hubOf(node) == hub || (segment.isHub(node) && hub == node);
}

// Tells of a hub that the application names and the update does not follow; the edit counts as
// applied all the same. Empty when no hub is named or the node stands there already.
std::string moveNote(const NodelistSegment& segment, const NodelistEntry& entry,
                     const std::string& address) {
    if (!entry.hub) return {};
    const long node = entry.address.node;
    const std::string where = hubText(entry, segment.hubOf(node));
    const std::optional<long> named = namedHub(segment, *entry.hub);
    if (!named)
        return "note: its hub " + addressText(*entry.hub) + " is no hub of net " +
               std::to_string(segment.net()) + "; " + address + " stays under " + where;
    if (standsUnder(segment, node, *named)) return {};
    return "note: " + address + " stays under " + where + ", not " + hubText(entry, *named) +
           ": moving a node is the coordinator's decision";
}

SegmentEdit update(NodelistSegment& segment, const NodelistEntry& entry,
                   const std::string& address) {
    const long node = entry.address.node;
    const SegmentLine* old = segment.node(node);
    if (old == nullptr)
        return refused("cannot update " + address + ": node " + std::to_string(node) +
                       " is not in the segment");
    const std::vector<std::string_view> fields = segmentFields(old->text);
    NodelistEntry updated = entry;
    // Stepping over the data fields needs a line with at least segmentDataFields of them.
    updated.flags = updatedFlags(entry, {fields.begin() + segmentDataFields, fields.end()});
    // The keyword and the number as the coordinator wrote them, the rest as
    // the application gives it: from the comma after the number on.
    const std::string written = dataLine(updated);
    // The search starts at 1 to pass the comma of an empty keyword, which dataLine's line has to
    // open with. With the old line "Hold,102,Old" and the written ",102,New" the comma found is at
    // 4, and the result is "Hold,102,New".
    std::string line = std::string(fields[0]) + "," + std::string(fields[1]) +
                       written.substr(written.find(',', 1));
    if (std::string problem = tooLong("update", address, line); !problem.empty())
        return refused(std::move(problem));
    SegmentEdit edit{true, "updated " + address, moveNote(segment, entry, address)};
    // old and fields refer to the line being replaced, so they are not to be used after this.
    segment.replace(node, std::move(line));
    return edit;
}

SegmentEdit remove(NodelistSegment& segment, const std::string& address, long node) {
    if (segment.node(node) == nullptr)
        return refused("cannot remove " + address + ": node " + std::to_string(node) +
                       " is not in the segment");
    // Applications are taken in turn, so a hub can go once earlier removals have emptied it, but
    // not ahead of them.
    if (segment.hasNodes(node))
        return refused("cannot remove " + address +
                       ": its Hub line still has nodes under it, which would fall under "
                       "another hub");
    segment.erase(node);
    return {true, "removed " + address, {}};
}

}  // namespace

SegmentEdit applyToSegment(NodelistSegment& segment, const NodelistEntry& entry) {
    const std::string address = addressText(entry.address);
    // The edits below look nodes up by number alone, so without this check 1:235/102 would act on
    // node 102 of net 234.
    if (entry.address.net != segment.net())
        return refused(address + " is of net " + std::to_string(entry.address.net) +
                       ", not this segment's net " + std::to_string(segment.net()));
    switch (entry.kind) {
        case ApplicationKind::New:
            return add(segment, entry, address);
        case ApplicationKind::Update:
            return update(segment, entry, address);
        case ApplicationKind::Removal:
            return remove(segment, address, entry.address.node);
    }
    // The switch has no default, so a compiler can warn of a kind left out; a value outside its
    // cases ends here and changes nothing.
    return refused("cannot apply " + address);
}
