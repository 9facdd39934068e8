/*
 * Builds a net segment and a set of applications that fit it, then times one program run that
 * applies them all. nodeOf, added and hubOf tie the two together: segmentText leaves out the nodes
 * that are to be added and lists the ones to be updated or removed. measureSegmentSpeed writes
 * both into a temporary folder and uses runIn and medianOf from the check benchmark for the
 * timing.
 */
#include "segment_speed.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t segmentLines = 35000;
// The last application names node 30 * 999 + 15 = 29985, which must not pass highestNode, since
// segmentText indexes a table of that size by node.
constexpr std::size_t applications = 1000;
constexpr long net = 100;
constexpr long highestNode = 30000;
constexpr long hubEvery = 300;  // nodes 300, 600, ... are hubs, each with the 299 after it

// Application `i` names node 30 i + 15: an ADD's is not in the segment yet,
// an UPDATE's and a REMOVE's are, none of them a hub.
long nodeOf(std::size_t i) {
    // The result is odd, so it can never be a multiple of hubEvery.
    return 30 * static_cast<long>(i) + 15;
}
// Must agree with the ADD case of applicationFile; otherwise the segment would list a node that an
// ADD names, or lack one that an UPDATE or REMOVE needs.
bool added(std::size_t i) {
    return i % 10 != 9 && i % 2 == 0;
}
long hubOf(long node) {
    // Integer division rounds down to the hub: 315 gives 300. Nodes below 300 come before the
    // first hub and give 0.
    return node / hubEvery * hubEvery;
}
std::string address(long node) {
    return "1:" + std::to_string(net) + "/" + std::to_string(node);
}

// Host, nodes and hubs, comment lines between them up to segmentLines.
std::string segmentText(std::size_t& lines) {
    std::vector<bool> toAdd(highestNode + 1, false);
    for (std::size_t i = 0; i < applications; ++i)
        if (added(i)) toAdd[nodeOf(i)] = true;
    // Starts at 1 for the Host line. With 500 ADDs left out, the 29500 listed nodes make 29501.
    std::size_t dataLines = 1;
    for (long n = 1; n <= highestNode; ++n) dataLines += toAdd[n] ? 0 : 1;
    // The last 1 is the heading line: 35000 - 29501 - 1 = 5498 comments. The sum is unsigned, so
    // segmentLines must stay above dataLines.
    std::size_t comments = segmentLines - dataLines - 1;

    std::string out =
        ";A Net 100 Nodelist Segment for Friday, January 2, 2026 -- Day number 002 : 00000\r\n";
    out += "Host,100,NET_100,CHICAGO_IL,HOST_SYSOP,1-312-555-0000,9600,CM,XA\r\n";
    for (long n = 1; n <= highestNode; ++n) {
        if (toAdd[n]) continue;
        const std::string number = std::to_string(n);
        out += (n % hubEvery == 0 ? "Hub," : ",") + number + ",BBS_" + number +
               ",CHICAGO_IL,SYSOP_" + number + ",1-312-555-" + std::to_string(1000 + n % 9000) +
               ",9600,XA,IBN,U,ABC\r\n";
        // 5500 listed nodes are multiples of 5, just enough places for the 5498 comments. With
        // fewer places, some would stay unwritten.
        if (comments > 0 && n % 5 == 0) {
            out += ";S hub " + std::to_string(hubOf(n)) + "\r\n";
            --comments;
        }
    }
    // The DOS end-of-file character, which is not counted as a line.
    out += "\x1a";
    // Takes off comments that found no place, so the reported count matches the text.
    lines = segmentLines - comments;
    return out;
}

std::string fixed3(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}
std::string cpu(const SegmentSpeed& s) {
    return s.edit ? fixed3(s.edit->cpuSeconds) : "n/a";
}
std::string wall(const SegmentSpeed& s) {
    return s.edit ? fixed3(s.edit->wallSeconds) : "n/a";
}
// The goal: well under a second of CPU.
std::string verdict(const SegmentSpeed& s) {
    return !s.edit ? "n/a" : s.edit->cpuSeconds < 1.0 ? "PASS" : "MISS";
}
std::string target(const SegmentSpeed& s) {
    return std::to_string(s.applications) + " applications applied to a segment of " +
           std::to_string(s.lines) + " lines in under 1 s of CPU";
}

}  // namespace

SegmentSpeed measureSegmentSpeed(const std::string& program, int runs) {
    SegmentSpeed speed;
    speed.applications = applications;
    std::string pattern = (fs::temp_directory_path() / "brelta-bench-segment-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        speed.problem = "cannot make a folder for the files";
        return speed;
    }
    const fs::path dir = pattern;
    // Also fills in speed.lines.
    const std::string segment = segmentText(speed.lines);
    speed.bytes = segment.size();
    std::ofstream(dir / "NET100.SEG", std::ios::binary) << segment;
    std::vector<std::string> edit{fs::absolute(program).string(), "--nodelist", "--segment",
                                  "NET100.SEG"};
    for (std::size_t i = 0; i < applications; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "A%07zu.ZVN", i);
        const long node = nodeOf(i);
        // Each application names the hub that the segment's numbering gives its node, so file and
        // segment agree.
        std::ofstream(dir / name, std::ios::binary)
            << applicationFile(i, address(node), address(hubOf(node)));
        edit.emplace_back(name);
    }
    runIn(dir, {"cat", "NET100.SEG"});  // into the page cache
    // The files are written once and not restored between runs, so the runs are comparable only
    // while the command leaves its input unchanged.
    speed.edit = medianOf(dir, edit, runs);
    if (!speed.edit) speed.problem = "brelta --nodelist --segment did not apply every application";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return speed;
}

// The labels are padded by hand to 28 columns, so a changed label needs its spaces adjusted.
void printSegmentSpeed(std::ostream& out, const SegmentSpeed& s) {
    out << "Applying " << s.applications << " applications to a segment of " << s.lines
        << " lines (" << s.bytes << " bytes) in one run\n"
        << "CPU time (s, median)        " << cpu(s) << "\n"
        << "wall time (s, median)       " << wall(s) << "\n\n"
        << verdict(s) << "  " << target(s) << "\n";
    if (!s.problem.empty()) out << s.problem << "\n";
}

void writeSegmentSpeedMarkdown(std::ostream& out, const SegmentSpeed& s) {
    out << "\n## Applying applications to a segment\n\n"
        << s.applications << " generated applications (ADD, UPDATE and REMOVE) applied in one "
        << "`brelta --nodelist --segment` run to a generated net segment of " << s.lines
        << " lines (" << s.bytes << " bytes).\n\n"
        << "| figure | brelta --nodelist --segment |\n|---|---:|\n"
        << "| CPU time (s, median) | " << cpu(s) << " |\n"
        << "| wall time (s, median) | " << wall(s) << " |\n"
        << "\n| target | figures | result |\n|---|---|---|\n"
        << "| " << target(s) << " | " << cpu(s) << " s | " << verdict(s) << " |\n";
    if (!s.problem.empty()) out << "\n" << s.problem << "\n";
}

}  // namespace bench
