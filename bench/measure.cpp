/*
 * Takes one program through its Plan in pseudo-terminal sessions and collects the Figures. The
 * menu is started several times for the start time; the last of these sessions stays open for the
 * menu moves and, where the plan has a key for it, leads on to the form. When an expected screen
 * does not come, measure returns at once with `problem` set and the figures gathered so far.
 */
#include "measure.h"

#include <algorithm>
#include <memory>

#include "keys.h"

namespace bench {

namespace {

double millisSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::size_t press(PtySession& s, const std::string& key, const Timing& t) {
    s.send(keyBytes(key, applicationCursorKeys(s.output())));
    return s.readBurst(t.quiet, t.firstByte).bytes;
}

// PtySession::finish sends its strings as they are, so key names must become bytes first. All are
// translated under the mode in force now, before the first one is sent.
std::vector<std::string> resolved(PtySession& s, const std::vector<std::string>& keys) {
    std::vector<std::string> bytes;
    for (const std::string& k : keys)
        bytes.push_back(keyBytes(k, applicationCursorKeys(s.output())));
    return bytes;
}

// Waits for a screen showing `marker`; explains in `problem` when none came.
bool awaitScreen(PtySession& s, const std::string& marker, const Timing& t, Burst& burst,
                 std::string& problem) {
    bool found = false;
    burst = s.readScreen(marker, t.quiet, t.screenLimit, found);
    if (!found)
        problem = (s.exited() ? "ended before showing \"" : "never showed \"") + marker + "\"";
    return found;
}

long finish(PtySession& s, const std::vector<std::string>& quit, const Timing& t) {
    return s.finish(resolved(s, quit), t.quiet, t.exitGrace).maxRssKiB;
}

std::vector<std::size_t> pressEach(PtySession& s, const std::vector<std::string>& keys,
                                   const Timing& t) {
    std::vector<std::size_t> bytes;
    for (const std::string& key : keys) bytes.push_back(press(s, key, t));
    return bytes;
}

void notePeak(Figures& f, long kib) {
    // Keeps the highest peak of all the sessions, not that of the last one.
    f.peakRssKiB = std::max(f.peakRssKiB.value_or(0), static_cast<double>(kib));
}

}  // namespace

// Works on its own copy, as sorting changes the order. {10, 20, 40, 50} gives 30; an empty list
// gives 0.
double median(std::vector<std::size_t> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? static_cast<double>(v[n / 2]) : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

Figures measure(const Plan& plan, const Timing& t) {
    Figures f;
    f.name = plan.name;
    Burst burst;

    // Extra starts only for the time to the first screen, which varies from run to run.
    std::vector<double> startTimes;
    // Counts from 1 because the session kept below is also a timed start: with startRuns = 5, four
    // happen here.
    for (int run = 1; run < t.startRuns; ++run) {
        PtySession s(plan.menuCommand, plan.env);
        if (!awaitScreen(s, plan.menuMarker, t, burst, f.problem)) return f;
        startTimes.push_back(millisSince(s.started(), burst.lastByte));
        notePeak(f, finish(s, plan.menuQuit, t));
    }

    auto s = std::make_unique<PtySession>(plan.menuCommand, plan.env);
    if (!awaitScreen(*s, plan.menuMarker, t, burst, f.problem)) return f;
    startTimes.push_back(millisSince(s->started(), burst.lastByte));
    f.firstScreenBytes = static_cast<double>(burst.bytes);
    std::sort(startTimes.begin(), startTimes.end());
    f.firstScreenMs = startTimes[startTimes.size() / 2];

    f.perMenuMove = median(pressEach(*s, plan.menuMoves, t));

    // Uses a session of its own, since leaving ends the program while `s` must stay in its menu
    // for the form.
    if (!plan.leaveEnv.empty()) {
        PtySession leaving(plan.menuCommand, plan.leaveEnv);
        if (!awaitScreen(leaving, plan.menuMarker, t, burst, f.problem)) return f;
        // Taken once the menu has settled, so the difference holds only what the quit keys and the
        // exit produced.
        const std::size_t before = leaving.output().size();
        notePeak(f, finish(leaving, plan.menuQuit, t));
        f.leaveBytes = static_cast<double>(leaving.output().size() - before);
    }

    if (!plan.openForm.empty()) {
        // The reply is not read here. awaitScreen below searches only output read after it begins,
        // so the menu's text cannot pass for the form.
        s->send(keyBytes(plan.openForm, applicationCursorKeys(s->output())));
    } else {
        // The old session has to finish before it is replaced, or its peak memory would be lost.
        notePeak(f, finish(*s, plan.menuQuit, t));
        s = std::make_unique<PtySession>(plan.formCommand, plan.env);
    }
    if (!awaitScreen(*s, plan.formMarker, t, burst, f.problem)) return f;
    f.formScreenBytes = static_cast<double>(burst.bytes);

    std::vector<std::string> chars;
    for (char c : plan.typed) chars.emplace_back(1, c);
    f.perChar = median(pressEach(*s, chars, t));
    f.perFieldMove = median(pressEach(*s, plan.fieldMoves, t));

    notePeak(f, finish(*s, plan.formQuit, t));
    return f;
}

}  // namespace bench
