/*
 * Turns the measurements of one program, and of an optional peer, into judged targets, and writes
 * both out as a terminal table or as Markdown. judge has to run first, because both writers take
 * its targets as an argument. The two writers walk the same rows table and share the cell and
 * verdict helpers, so their figures and results agree. A value that was not measured stays an
 * empty optional up to the output, where it becomes text such as n/a, not a zero or a MISS.
 */
#include "report.h"

#include <cstdio>
#include <iomanip>
#include <sstream>

namespace bench {

namespace {

// snprintf stops at the buffer's end, so a huge value is cut to 31 characters instead of
// overrunning it.
std::string number(double v, int decimals = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

struct Row {
    const char* label;
    // A pointer to member says which figure to read but not whose, so one row serves the program
    // and the peer.
    std::optional<double> Figures::*figure;
    int decimals;
};

const Row rows[] = {
    {"time to first screen (ms)", &Figures::firstScreenMs, 1},
    {"first screen (bytes)", &Figures::firstScreenBytes, 0},
    {"form screen (bytes)", &Figures::formScreenBytes, 0},
    {"per typed character (bytes, median)", &Figures::perChar, 1},
    {"per field move (bytes, median)", &Figures::perFieldMove, 1},
    {"per menu move (bytes, median)", &Figures::perMenuMove, 1},
    {"leaving from the menu, TERM=tmux-256color (bytes)", &Figures::leaveBytes, 0},
    {"peak memory (max RSS, KiB)", &Figures::peakRssKiB, 0},
};

// A dash means there are no figures at all; n/a means the run exists but lacks this one.
std::string cell(const std::optional<Figures>& f, const Row& row) {
    if (!f) return "-";
    const std::optional<double>& v = (*f).*row.figure;
    return v ? number(*v, row.decimals) : "n/a";
}

std::string verdict(const Target& t) {
    if (!t.met) return "n/a";
    return *t.met ? "PASS" : "MISS";
}

// "mine vs theirs UNIT" and whether mine <= theirs, when both were measured.
Target compare(std::string what, const std::optional<double>& mine,
               const std::optional<double>& theirs, const std::string& unit) {
    Target t{std::move(what), "", std::nullopt};
    if (mine && theirs) {
        // The text is rounded to whole numbers but the test below is not: 100.4 against 100.3
        // reads "100 vs 100" and is still a MISS.
        t.figures = number(*mine) + " vs " + number(*theirs) + " " + unit;
        t.met = *mine <= *theirs;
    }
    return t;
}

}  // namespace

std::vector<Target> judge(const Figures& p, const std::optional<Figures>& peer) {
    std::vector<Target> targets;
    Target typing{"a typed character costs at most 2 bytes", "", std::nullopt};
    if (p.perChar) {
        typing.figures = number(*p.perChar, 1) + " bytes";
        typing.met = *p.perChar <= 2.0;
    }
    targets.push_back(typing);
    Target leaving{"leaving from the menu costs at most 200 bytes", "", std::nullopt};
    if (p.leaveBytes) {
        leaving.figures = number(*p.leaveBytes) + " bytes";
        leaving.met = *p.leaveBytes <= 200.0;
    }
    targets.push_back(leaving);
    // Without a peer, q refers to figures with nothing measured, so both comparisons below stay in
    // the list as n/a.
    const Figures none;
    const Figures& q = peer ? *peer : none;
    targets.push_back(compare("first screen no larger than dialog's menu screen",
                              p.firstScreenBytes, q.firstScreenBytes, "bytes"));
    targets.push_back(
        compare("peak memory no larger than dialog's", p.peakRssKiB, q.peakRssKiB, "KiB"));
    return targets;
}

void printTable(std::ostream& out, const Figures& p, const std::optional<Figures>& peer,
                const std::vector<Target>& targets) {
    out << std::left << std::setw(52) << "figure" << std::right << std::setw(12) << p.name
        << std::setw(12) << (peer ? peer->name : "dialog") << "\n";
    // The left alignment is set again on each row because the right one before it persists, while
    // setw lasts for one item only.
    for (const Row& row : rows)
        out << std::left << std::setw(52) << row.label << std::right << std::setw(12)
            << cell(p, row) << std::setw(12) << cell(peer, row) << "\n";
    if (!p.problem.empty()) out << p.name << ": " << p.problem << "\n";
    if (peer && !peer->problem.empty()) out << peer->name << ": " << peer->problem << "\n";
    out << "\n";
    for (const Target& t : targets)
        out << std::left << std::setw(6) << verdict(t) << std::left << std::setw(50) << t.what
            << t.figures << "\n";
}

void writeMarkdown(std::ostream& out, const Figures& p, const std::optional<Figures>& peer,
                   const std::vector<Target>& targets, const std::string& conditions) {
    out << "# Benchmark figures\n\n"
        << "Made by `make bench` (" << conditions << ").\n\n"
        << "| figure | " << p.name << " | " << (peer ? peer->name : "dialog") << " |\n"
        << "|---|---:|---:|\n";
    for (const Row& row : rows)
        out << "| " << row.label << " | " << cell(p, row) << " | " << cell(peer, row) << " |\n";
    out << "\n| target | figures | result |\n|---|---|---|\n";
    // A target that could not be judged has empty figures; the dash keeps its cell from being
    // blank.
    for (const Target& t : targets)
        out << "| " << t.what << " | " << (t.figures.empty() ? "-" : t.figures) << " | "
            << verdict(t) << " |\n";
    if (!p.problem.empty()) out << "\n" << p.name << ": " << p.problem << "\n";
    if (!peer)
        out << "\ndialog was not available, so its column is empty.\n";
    else if (!peer->problem.empty())
        out << "\n" << peer->name << ": " << peer->problem << "\n";
}

}  // namespace bench
