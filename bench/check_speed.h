// How fast `brelta --check` and `brelta --nodelist` get through a
// coordinator's folder: generated application files checked (and listed) in
// one run, beside `cat` reading the same bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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

// A file as the program writes it, its values made different by `i`, for
// FIDONET ADDRESS `address` and HUB ADDRESS `hub`: every tenth (i % 10 == 9)
// a removal, of the others an odd `i` an UPDATE and an even one an ADD.
std::string applicationFile(std::size_t i, const std::string& address, const std::string& hub);

// One run of `argv` in `dir`, its output thrown away; nothing when it could
// not run or did not end with status 0.
std::optional<RunCost> runIn(const std::filesystem::path& dir,
                             const std::vector<std::string>& argv);
// The run of median CPU time of `runs`; nothing when any failed.
std::optional<RunCost> medianOf(const std::filesystem::path& dir,
                                const std::vector<std::string>& argv, int runs);

// `files` files written into a fresh folder under the system's temporary one
// (removed again), every tenth a removal; each command runs `runs` times.
CheckSpeed measureCheckSpeed(const std::string& program, std::size_t files, int runs);

void printCheckSpeed(std::ostream& out, const CheckSpeed& speed);
void writeCheckSpeedMarkdown(std::ostream& out, const CheckSpeed& speed);

}  // namespace bench
