/*
 * Generates a folder of application files, runs the program over all of them with `--check` and
 * with `--nodelist`, and sets the cost beside `cat` on the same files. measureCheckSpeed writes
 * the files through applicationFile, then has medianOf repeat each command through runIn, which
 * forks and collects the child's CPU and wall time. A missing cost travels as an empty optional
 * from runIn up to the printed tables, where it shows as "n/a". The terminal and Markdown writers
 * share the same small formatters, so both show the same figures and verdicts. applicationFile,
 * runIn and medianOf also serve the segment benchmark.
 */
#include "check_speed.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <system_error>
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;

// Pads the value to 35 columns so the colons line up: "ADD" gets 32 spaces. A value of 35 or more
// gets none; the min keeps the unsigned subtraction from wrapping round to a huge count.
std::string fileLine(const std::string& value, const char* label) {
    return value + std::string(35 - std::min<std::size_t>(value.size(), 35), ' ') + ": " + label +
           "\r\n";
}

}  // namespace

std::string applicationFile(std::size_t i, const std::string& address, const std::string& hub) {
    const std::string number = std::to_string(i);
    std::string out = fileLine("12/21/26", "APPLICATION DATE");
    // segment_speed.cpp repeats this choice in added() to decide which nodes its segment leaves
    // out, so the two must change together. Of 0 to 9, the even ones are ADD, 1, 3, 5 and 7 are
    // UPDATE, and 9 is REMOVE.
    const bool removal = i % 10 == 9;
    out += fileLine(removal ? "REMOVE" : i % 2 ? "UPDATE" : "ADD", "APP STATUS");
    out += fileLine("BBS NUMBER " + number, "BBS NAME");
    out += fileLine("SYSOP " + number, "SYSOP NAME");
    out += fileLine(address, "FIDONET ADDRESS");
    out += fileLine("800-555-1212", "BBS PHONE NUMBER");
    out += fileLine("-   -", "VOICE PHONE NUMBER");
    // A removal carries only the password and the hub after the common lines, so it returns before
    // the fields that describe the system.
    if (removal) {
        out += fileLine("PW" + number.substr(0, 6), "SYSTEM PASSWORD");
        out += fileLine(hub, "HUB ADDRESS");
        return out;
    }
    out += fileLine("CHICAGO", "CITY");
    out += fileLine("CHICAGO", "CLOSEST LARGE CITY");
    out += fileLine("IL Illinois", "STATE");
    out += fileLine("USA", "COUNTRY");
    out += fileLine("14400", "MAXIMUM BAUD RATE");
    out += fileLine("08:30", "BBS HOURS START");
    out += fileLine("  :  ", "BBS HOURS END");
    out += fileLine("00:00", "FILE REQUEST HOURS START");
    out += fileLine("23:59", "FILE REQUEST HOURS END");
    out += fileLine("FRONTDOOR", "MAILER SOFTWARE");
    // At most six digits are kept, so the password never exceeds eight characters: 1234567 gives
    // PW123456.
    out += fileLine("PW" + number.substr(0, 6), "SYSTEM PASSWORD");
    out += fileLine(i % 3 ? "TRUE" : "FALSE", "JOIN TIRVO");
    out += fileLine("FALSE", "JOIN ZUVAN");
    out += fileLine(hub, "HUB ADDRESS");
    return out;
}

namespace {

// The folder's files, each one a nodelist can list: node 1 to 1000 of its net.
std::string folderFile(std::size_t i) {
    // File 0 is 1:100/1, file 999 is 1:100/1000 and file 1000 starts the next net at 1:101/1, so
    // no two files share an address.
    return applicationFile(
        i, "1:" + std::to_string(100 + i / 1000) + "/" + std::to_string(i % 1000 + 1), "1:100/1");
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

}  // namespace

// Costs include the fork and exec, since the clock starts before them. The child changes folder
// before it executes, so a relative program path with a slash in it would be looked up from `dir`;
// callers pass an absolute one.
std::optional<RunCost> runIn(const std::filesystem::path& dir,
                             const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers refer into `argv`, which outlives the call to execvp. The cast is there because
    // execvp takes non-const pointers, and it also needs the closing null.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        // Status 127 makes the parent return nothing, so a failed setup is treated like a failed
        // command.
        if (null < 0 || chdir(dir.c_str()) != 0) _exit(127);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit rather than exit keeps the child from flushing
        // output buffers it inherited from the parent, which would print their text twice.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, so earlier runs do not add to the figure.
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return RunCost{seconds(usage.ru_utime) + seconds(usage.ru_stime),
                   std::chrono::duration<double>(end - start).count()};
}

// Sorts by CPU time and returns one whole run, so the wall time is that run's own and not a
// separate median. Five runs give the third cheapest; four give index 2, the upper of the middle
// two. `runs` must be at least 1, which main.cpp ensures for its options.
std::optional<RunCost> medianOf(const std::filesystem::path& dir,
                                const std::vector<std::string>& argv, int runs) {
    std::vector<RunCost> costs;
    for (int i = 0; i < runs; ++i) {
        const auto cost = runIn(dir, argv);
        if (!cost) return std::nullopt;
        costs.push_back(*cost);
    }
    std::sort(costs.begin(), costs.end(),
              [](const RunCost& a, const RunCost& b) { return a.cpuSeconds < b.cpuSeconds; });
    return costs[costs.size() / 2];
}

namespace {

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string perSecond(const CheckSpeed& s, const std::optional<RunCost>& cost) {
    if (!cost) return "n/a";
    // A very short run can be reported as zero CPU time, which would otherwise be a divisor.
    if (cost->cpuSeconds <= 0) return "n/a";
    return fixed(static_cast<double>(s.files) / cost->cpuSeconds, 0);
}
std::string cpu(const std::optional<RunCost>& cost) {
    return cost ? fixed(cost->cpuSeconds, 3) : "n/a";
}
std::string wall(const std::optional<RunCost>& cost) {
    return cost ? fixed(cost->wallSeconds, 3) : "n/a";
}

// The goal: 10,000 files in well under a second of CPU, scaled to the files measured.
std::optional<bool> met(const CheckSpeed& s, const std::optional<RunCost>& cost) {
    if (!cost) return std::nullopt;
    // 10000 files must take less than 1.0 s and 5000 less than 0.5 s; hitting the limit exactly is
    // a MISS.
    return cost->cpuSeconds < static_cast<double>(s.files) / 10000.0;
}
std::string verdict(const CheckSpeed& s, const std::optional<RunCost>& cost) {
    const auto m = met(s, cost);
    return !m ? "n/a" : *m ? "PASS" : "MISS";
}
// The limit is rounded to one decimal for display only; met() compares the unrounded value.
std::string target(const CheckSpeed& s, const char* done) {
    return std::to_string(s.files) + " files " + done + " in under " +
           fixed(static_cast<double>(s.files) / 10000.0, 1) + " s of CPU";
}

}  // namespace

CheckSpeed measureCheckSpeed(const std::string& program, std::size_t files, int runs) {
    CheckSpeed speed;
    speed.files = files;
    std::string pattern = (fs::temp_directory_path() / "brelta-bench-check-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` must be a writable string and holds the real
    // folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        speed.problem = "cannot make a folder for the files";
        return speed;
    }
    const fs::path dir = pattern;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < files; ++i) {
        char name[32];
        // Seven padded digits make names such as A0000042.ZVN, unique by index. They stay relative
        // because the commands run inside the folder.
        std::snprintf(name, sizeof name, "A%07zu.ZVN", i);
        const std::string bytes = folderFile(i);
        std::ofstream(dir / name, std::ios::binary) << bytes;
        speed.bytes += bytes.size();
        names.push_back(name);
    }
    // The path is made absolute here because runIn changes folder before it starts the program.
    // All names go on one command line, so a file count past the system's argument limit makes
    // exec fail and leaves the figure empty.
    std::vector<std::string> check{fs::absolute(program).string(), "--check"};
    check.insert(check.end(), names.begin(), names.end());
    std::vector<std::string> nodelist{fs::absolute(program).string(), "--nodelist"};
    nodelist.insert(nodelist.end(), names.begin(), names.end());
    std::vector<std::string> cat{"cat"};
    cat.insert(cat.end(), names.begin(), names.end());

    runIn(dir, cat);  // the files into the page cache, for both alike
    speed.check = medianOf(dir, check, runs);
    speed.nodelist = medianOf(dir, nodelist, runs);
    speed.cat = medianOf(dir, cat, runs);
    // Each missing median adds its own message, joined by "; ", and the other figures are kept.
    if (!speed.check) speed.problem = "brelta --check did not pass every generated file";
    if (!speed.nodelist)
        speed.problem += (speed.problem.empty() ? "" : "; ") +
                         std::string("brelta --nodelist did not list every generated file");
    if (!speed.cat)
        speed.problem += (speed.problem.empty() ? "" : "; ") + std::string("cat failed");
    // With an error code, a failed clean-up does not throw and the measured figures are still
    // returned.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return speed;
}

void printCheckSpeed(std::ostream& out, const CheckSpeed& s) {
    out << "Checking " << s.files << " files (" << s.bytes << " bytes) in one run\n";
    const auto row = [&](const char* figure, const std::string& check, const std::string& nodelist,
                         const std::string& cat) {
        // setw holds for one item only, while left and right stay in force, so both are set again
        // in each row.
        out << std::left << std::setw(28) << figure << std::right << std::setw(16) << check
            << std::setw(18) << nodelist << std::setw(12) << cat << "\n";
    };
    row("figure", "brelta --check", "brelta --nodelist", "cat");
    row("files per second of CPU", perSecond(s, s.check), perSecond(s, s.nodelist),
        perSecond(s, s.cat));
    row("CPU time (s, median)", cpu(s.check), cpu(s.nodelist), cpu(s.cat));
    row("wall time (s, median)", wall(s.check), wall(s.nodelist), wall(s.cat));
    out << "\n"
        << std::left << std::setw(6) << verdict(s, s.check) << target(s, "checked") << "\n"
        << std::left << std::setw(6) << verdict(s, s.nodelist) << target(s, "listed") << "\n";
    if (!s.problem.empty()) out << s.problem << "\n";
}

// Starts with a blank line because main.cpp appends this section to a results file that already
// has text.
void writeCheckSpeedMarkdown(std::ostream& out, const CheckSpeed& s) {
    out << "\n## Checking files\n\n"
        << s.files << " generated application files (" << s.bytes
        << " bytes) named in one `brelta --check` run and in one `brelta --nodelist` run, beside "
           "`cat` of the same files.\n\n"
        << "| figure | brelta --check | brelta --nodelist | cat |\n|---|---:|---:|---:|\n"
        << "| files per second of CPU | " << perSecond(s, s.check) << " | "
        << perSecond(s, s.nodelist) << " | " << perSecond(s, s.cat) << " |\n"
        << "| CPU time (s, median) | " << cpu(s.check) << " | " << cpu(s.nodelist) << " | "
        << cpu(s.cat) << " |\n"
        << "| wall time (s, median) | " << wall(s.check) << " | " << wall(s.nodelist) << " | "
        << wall(s.cat) << " |\n"
        << "\n| target | figures | result |\n|---|---|---|\n"
        << "| " << target(s, "checked") << " | " << cpu(s.check) << " s | " << verdict(s, s.check)
        << " |\n"
        << "| " << target(s, "listed") << " | " << cpu(s.nodelist) << " s | "
        << verdict(s, s.nodelist) << " |\n";
    if (!s.problem.empty()) out << "\n" << s.problem << "\n";
}

}  // namespace bench
