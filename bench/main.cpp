// brelta_bench: drives the program and dialog in an 80 x 25 pseudo-terminal with the
// same keys and prints what each sends to the terminal, side by side.
//
//   brelta_bench [--program PATH] [--dialog PATH | --no-dialog] [--results FILE]
//                [--runs N] [--quiet-ms N]
//   brelta_bench probe [--marker TEXT] [--quiet-ms N] [--show] [--key KEY]... -- COMMAND...
//
//   brelta_bench check [--program PATH] [--files N] [--runs N]
//   brelta_bench segment [--program PATH] [--runs N]
//
// The probe runs any command the same way and prints the byte counts of its first
// screen and of each key; --show prints the bytes themselves, to see where they go.
// The full run, and `check` alone, also time `brelta --check` on N generated files
// (10000 by default) beside `cat` of the same files; the full run, and `segment`
// alone, time `brelta --nodelist --segment` on a generated segment of 35,000
// lines with 1,000 applications.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "check_speed.h"
#include "keys.h"
#include "measure.h"
#include "plans.h"
#include "report.h"
#include "segment_speed.h"

namespace {

using namespace bench;

int usage() {
    std::cerr << "usage: brelta_bench [--program PATH] [--dialog PATH | --no-dialog]"
                 " [--results FILE] [--runs N] [--quiet-ms N]\n"
                 "       brelta_bench probe [--marker TEXT] [--quiet-ms N] [--show]"
                 " [--key KEY]... -- COMMAND [ARG]...\n"
                 "       brelta_bench check [--program PATH] [--files N] [--runs N]\n"
                 "       brelta_bench segment [--program PATH] [--runs N]\n";
    return 2;
}

std::optional<std::string> findInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // After the last colon find returns npos, which the min turns into the end of the string,
        // so the last folder needs no special case. For "/bin:/usr/bin" the ends are 4 and 13;
        // start then becomes 14 and the loop stops.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", std::localtime(&now));
    return buf;
}

// Control bytes as C escapes, so a burst can be read on one line.
std::string escaped(std::string_view bytes) {
    std::string out;
    // Taken as unsigned so that the bytes of UTF-8 characters count as 0x80 and up and pass
    // through unchanged. As signed values they would be below 0x20 and be escaped.
    for (unsigned char c : bytes) {
        if (c == 0x1B)
            out += "\\e";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

// Starts a command in one session, reports its first screen, then sends the keys one at a time and
// reports the burst after each. The result is 0 when the marker was seen, 1 when it was not and 2
// for bad arguments.
int probe(int argc, char** argv) {
    std::string marker;
    bool show = false;
    std::vector<std::string> keys;
    Timing t;
    int i = 2;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--show") {
            show = true;
            continue;
        }
        // Options from here on take a value, so this check keeps each argv[++i] below within the
        // array.
        if (i + 1 >= argc) return usage();
        if (a == "--marker")
            marker = argv[++i];
        else if (a == "--key")
            keys.push_back(argv[++i]);
        else if (a == "--quiet-ms")
            t.quiet = Millis(std::atoi(argv[++i]));
        else
            return usage();
    }
    // Reached both when nothing follows "--" and when "--" was never given, since the loop then
    // runs to the end.
    if (i >= argc) return usage();
    std::vector<std::string> command(argv + i, argv + argc);

    PtySession s(command, terminalEnvironment());
    bool found = false;
    // Without --marker the text searched for is empty and matches at once, so the first pause in
    // the output ends the wait.
    const Burst first = s.readScreen(marker, t.quiet, t.screenLimit, found);
    std::cout << "first screen: " << first.bytes << " bytes in "
              << std::chrono::duration<double, std::milli>(first.lastByte - s.started()).count()
              << " ms" << (found ? "" : " (marker not seen)") << "\n";
    if (show) std::cout << "  " << escaped(s.output()) << "\n";
    for (const std::string& k : keys) {
        // Remembered as an offset, not a pointer, because the output string grows and may move
        // while the burst is read.
        const std::size_t from = s.output().size();
        s.send(keyBytes(k, applicationCursorKeys(s.output())));
        std::cout << "key " << k << ": " << s.readBurst(t.quiet, t.firstByte).bytes << " bytes\n";
        if (show) std::cout << "  " << escaped(std::string_view(s.output()).substr(from)) << "\n";
    }
    // No quit keys are sent. A program that does not end by itself is waited for during
    // t.exitGrace, 3000 ms by default, and then signalled, which is reported as "ended by signal".
    const ExitInfo e = s.finish({}, t.quiet, t.exitGrace);
    std::cout << "peak memory: " << e.maxRssKiB << " KiB" << (e.killed ? " (ended by signal)" : "")
              << "\n";
    return found ? 0 : 1;
}

// Shared by the `check` command, which can override them, and the full run, which cannot: there
// --runs changes only the number of timed starts.
constexpr std::size_t checkFiles = 10000;
constexpr int checkRuns = 5;

// The options of `check` (and of `segment`, which takes no --files); none
// when one is not known.
struct TimedRun {
    std::string program = "build/brelta";
    std::size_t files = checkFiles;
    int runs = checkRuns;
};
std::optional<TimedRun> timedRunOptions(int argc, char** argv, bool takesFiles) {
    TimedRun run;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        if (a == "--program")
            run.program = argv[++i];
        else if (a == "--files" && takesFiles)
            run.files = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--runs")
            run.runs = std::max(1, std::atoi(argv[++i]));
        else
            return std::nullopt;
    }
    return run;
}

int checkOnly(int argc, char** argv) {
    const auto run = timedRunOptions(argc, argv, true);
    if (!run) return usage();
    const CheckSpeed speed = measureCheckSpeed(run->program, run->files, run->runs);
    printCheckSpeed(std::cout, speed);
    return speed.problem.empty() ? 0 : 1;
}

int segmentOnly(int argc, char** argv) {
    const auto run = timedRunOptions(argc, argv, false);
    if (!run) return usage();
    const SegmentSpeed speed = measureSegmentSpeed(run->program, run->runs);
    printSegmentSpeed(std::cout, speed);
    return speed.problem.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "probe") return probe(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "check") return checkOnly(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "segment") return segmentOnly(argc, argv);

    std::string program = "build/brelta";
    std::optional<std::string> dialog = findInPath("dialog");
    std::string results;
    Timing t;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-dialog") {
            dialog.reset();
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (a == "--program")
            program = argv[++i];
        else if (a == "--dialog")
            dialog = argv[++i];
        else if (a == "--results")
            results = argv[++i];
        else if (a == "--runs")
            t.startRuns = std::max(1, std::atoi(argv[++i]));
        else if (a == "--quiet-ms")
            t.quiet = Millis(std::atoi(argv[++i]));
        else
            return usage();
    }

    const std::string conditions =
        "80 x 25 pseudo-terminal, TERM=xterm-256color, UTF-8, screen complete after " +
        std::to_string(t.quiet.count()) + " ms without output, start time the median of " +
        std::to_string(t.startRuns) + " starts, " +
        std::to_string(std::thread::hardware_concurrency()) + " cores, " + today();
    std::cout << "Benchmark: " << conditions << "\n\n";

    const Figures mine = measure(breltaPlan(program), t);
    std::optional<Figures> peer;
    if (dialog)
        peer = measure(dialogPlan(*dialog), t);
    else
        std::cout << "dialog is not installed (as root, `make bench` installs it with apt-get);"
                     " its column stays empty.\n\n";

    const auto targets = judge(mine, peer);
    printTable(std::cout, mine, peer, targets);
    std::cout << "\n";
    const CheckSpeed speed = measureCheckSpeed(program, checkFiles, checkRuns);
    printCheckSpeed(std::cout, speed);
    std::cout << "\n";
    const SegmentSpeed segment = measureSegmentSpeed(program, checkRuns);
    printSegmentSpeed(std::cout, segment);
    if (!results.empty()) {
        std::ofstream out(results);
        writeMarkdown(out, mine, peer, targets, conditions);
        writeCheckSpeedMarkdown(out, speed);
        writeSegmentSpeedMarkdown(out, segment);
        std::cout << "\nwritten to " << results << "\n";
    }
    return mine.problem.empty() && speed.problem.empty() && segment.problem.empty() ? 0 : 1;
}
