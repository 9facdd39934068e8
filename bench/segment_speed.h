// How fast `brelta --nodelist --segment` applies a week's mail to a segment
// of a whole zone's size: a generated net segment of 35,000 lines and 1,000
// generated applications (ADD, UPDATE and REMOVE), each one that applies.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "check_speed.h"

namespace bench {

struct SegmentSpeed {
    std::size_t lines = 0, bytes = 0, applications = 0;
    std::optional<RunCost> edit;  // the median of the runs
    std::string problem;          // empty when it was measured as expected
};

SegmentSpeed measureSegmentSpeed(const std::string& program, int runs);

void printSegmentSpeed(std::ostream& out, const SegmentSpeed& speed);
void writeSegmentSpeedMarkdown(std::ostream& out, const SegmentSpeed& speed);

}  // namespace bench
