// Without a mouse, moving from field to field changes no text on the screen:
// a screen reader reads out every row whose text changed, so anything but the
// cursor and the colours moving would be read as if it were the field entered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application_file_reader.h"
#include "app/application_form.h"
#include "app/removal_form.h"
#include "form_fixture.h"

namespace {

using namespace formtest;
using namespace keys;

// Last year's application, every field holding something.
const std::string lastYear = fileOf({{"12/21/25", "APPLICATION DATE"},
                                     {"UPDATE", "APP STATUS"},
                                     {"STARPORT", "BBS NAME"},
                                     {"JANE DOE", "SYSOP NAME"},
                                     {"1:105/42", "FIDONET ADDRESS"},
                                     {"503-555-1111", "BBS PHONE NUMBER"},
                                     {"-   -", "VOICE PHONE NUMBER"},
                                     {"PORTLAND", "CITY"},
                                     {"PORTLAND", "CLOSEST LARGE CITY"},
                                     {"OR Oregon", "STATE"},
                                     {"USA", "COUNTRY"},
                                     {"14400", "MAXIMUM BAUD RATE"},
                                     {"08:30", "BBS HOURS START"},
                                     {"  :  ", "BBS HOURS END"},
                                     {"01:00", "FILE REQUEST HOURS START"},
                                     {"06:00", "FILE REQUEST HOURS END"},
                                     {"BINKLEY", "MAILER SOFTWARE"},
                                     {"ORBIT", "SYSTEM PASSWORD"},
                                     {"TRUE", "JOIN TIRVO"},
                                     {"FALSE", "JOIN ZUVAN"},
                                     {"1:105/1", "HUB ADDRESS"}});

bool listOpen(const TextScreen& s) {
    for (int row = 1; row <= TextScreen::rows; ++row) {
        const std::string text = utf8Row(s, row, 1, TextScreen::cols);
        for (const char* header : {" STATES ", " MAX BAUD ", "═ MAILER ═"})
            if (text.find(header) != std::string::npos) return true;
    }
    return false;
}

// The rows whose text differs, for the failure message.
std::string changedRows(const TextScreen& before, const TextScreen& after) {
    std::string out;
    for (int row = 1; row <= TextScreen::rows; ++row)
        if (before.rowText(row) != after.rowText(row))
            out += "\n  row " + std::to_string(row) + ": \"" +
                   utf8Row(before, row, 1, TextScreen::cols) + "\"\n      -> \"" +
                   utf8Row(after, row, 1, TextScreen::cols) + "\"";
    return out;
}

// One run of a form on a terminal without a mouse, from last year's file.
struct Run {
    WorkingFolder folder;
    ScriptedTerminal terminal{false};
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    FixedClock clock{{1993, 12, 21}};
    AppContext context{console, dispatchers, clock};
    OpenedApplication opened = *parseApplicationFile(lastYear).opened;

    Run() { context.opened = &opened; }
    void form(bool removal) {
        if (removal)
            RemovalForm(context).runRemovalForm();
        else
            ApplicationForm(context).runApplicationForm(ApplicationKind::Update);
    }
};

const char* nameOf(Key move) {
    switch (move) {
        case enter:
            return "Enter";
        case down:
            return "Down";
        case up:
            return "Up";
        case tab:
            return "Tab";
        default:
            return "Shift-Tab";
    }
}

// From each field in turn (reached by Tab, each list left with Esc as it
// opens), each move: the screen's text is the same before and after it,
// unless the move opened a list.
void expectQuietMoves(bool removal, int fieldCount) {
    int compared = 0;
    std::vector<Key> walk;  // the keys that reach the field
    for (int field = 0; field < fieldCount; ++field) {
        if (field > 0) {
            walk.push_back(tab);
            Run probe;
            for (Key k : walk) probe.terminal.key(k);
            probe.terminal.key(esc).key(esc);
            probe.form(removal);
            if (listOpen(probe.terminal.frames().at(walk.size()))) walk.push_back(esc);
        }
        for (const Key move : {enter, down, up, tab, shiftTab}) {
            Run run;
            for (Key k : walk) run.terminal.key(k);
            run.terminal.key(move).key(esc).key(esc);
            run.form(removal);
            const TextScreen& before = run.terminal.frames().at(walk.size());
            const TextScreen& after = run.terminal.frames().at(walk.size() + 1);
            if (listOpen(after)) continue;
            ++compared;
            const std::string what = std::string(nameOf(move)) + " from field " +
                                     std::to_string(field) + (removal ? " (removal)" : "");
            EXPECT_FALSE(listOpen(before)) << what;
            EXPECT_EQ(changedRows(before, after), "") << what;
            EXPECT_NE(cursorOf(before), cursorOf(after)) << what << " moved nowhere";
        }
    }
    // Only the moves into the three list fields are left out.
    EXPECT_GE(compared, removal ? fieldCount * 5 : fieldCount * 5 - 15);
}

TEST(QuietMoves, NoMoveBetweenFieldsChangesTheScreensText) {
    expectQuietMoves(false, 19);
    expectQuietMoves(true, 7);
}

}  // namespace
