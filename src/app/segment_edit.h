#pragma once
// One application applied to a net's segment: an ADD places the new node's
// line among its hub's nodes in number order, an UPDATE rewrites the node's
// line where it stands (its keyword and number kept, the flags merged), a
// REMOVE deletes it. An application that cannot be applied changes nothing.

#include <string>

#include "app/nodelist_line.h"
#include "app/nodelist_segment.h"

struct SegmentEdit {
    // Without the file's name: what was done ("added 1:234/102 under hub
    // 1:234/100") or, when nothing was, why not.
    bool applied = false;
    std::string line;
    // Beside what was done, for the coordinator: an UPDATE naming another hub
    // than the one its line stands under, which it does not move.
    std::string note;
};

SegmentEdit applyToSegment(NodelistSegment& segment, const NodelistEntry& entry);
