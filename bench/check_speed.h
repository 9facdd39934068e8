// How fast `brelta --check` and `brelta --nodelist` get through a
// coordinator's folder: generated application files checked (and listed) in
// one run, beside `cat` reading the same bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

namespace bench {

struct RunCost {
    double cpuSeconds = 0;  // user and system, of the child
    double wallSeconds = 0;
};

struct CheckSpeed {
    std::size_t files = 0;
    std::size_t bytes = 0;
    std::optional<RunCost> check, nodelist, cat;  // medians of the runs
    std::string problem;                          // empty when all three were measured as expected
};

// `files` files written into a fresh folder under the system's temporary one
// (removed again), every tenth a removal; each command runs `runs` times.
CheckSpeed measureCheckSpeed(const std::string& program, std::size_t files, int runs);

void printCheckSpeed(std::ostream& out, const CheckSpeed& speed);
void writeCheckSpeedMarkdown(std::ostream& out, const CheckSpeed& speed);

}  // namespace bench
