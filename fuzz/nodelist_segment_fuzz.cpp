// A segment from arbitrary bytes: one that is read comes out byte for byte,
// and after an ADD, an UPDATE and a REMOVE applied to it the result is again
// a segment of the same net, with the node added where one could be.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/nodelist_segment.h"
#include "app/segment_edit.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

NodelistEntry entryOf(ApplicationKind kind, long net, long node, long hub) {
    NodelistEntry e;
    e.kind = kind;
    e.address = {1, net, node, std::nullopt};
    if (hub >= 0) e.hub = NodeAddress{1, net, hub, std::nullopt};
    e.name = "N";
    e.location = "L";
    e.sysop = "S";
    e.phone = "1-2";
    e.speed = "9600";
    e.flags = {"CM"};
    e.wholeDay = true;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // The first three bytes choose the nodes; the rest is the segment.
    const long node = 1 + data[0] % 64, hub = data[1] % 2 ? data[1] % 64 : -1;
    const long other = 1 + data[2] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    SegmentReadResult read = NodelistSegment::parse(bytes);
    if (!read.segment) {
        check(!read.problem.empty());
        return 0;
    }
    NodelistSegment& segment = *read.segment;
    check(segment.text() == bytes);
    const long net = segment.net();
    const bool absent = segment.node(node) == nullptr;
    const SegmentEdit added =
        applyToSegment(segment, entryOf(ApplicationKind::New, net, node, hub));
    check(!added.applied || (absent && segment.node(node) != nullptr));
    applyToSegment(segment, entryOf(ApplicationKind::Update, net, other, hub));
    const SegmentEdit removed =
        applyToSegment(segment, entryOf(ApplicationKind::Removal, net, other, -1));
    check(!removed.applied || segment.node(other) == nullptr);

    const std::string after = segment.text();
    SegmentReadResult again = NodelistSegment::parse(after);
    check(again.segment.has_value());
    check(again.segment->net() == net);
    check(again.segment->text() == after);
    return 0;
}
