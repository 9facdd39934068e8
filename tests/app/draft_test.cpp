// When the link is lost, a touched form is kept as a draft: the application
// file of its kind under the name F10 would give, with ".draft" added.

#include "app/draft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/application_form.h"
#include "app/removal_form.h"
#include "form_fixture.h"

namespace {

using namespace formtest;
using namespace keys;

// One run of the program's parts; a test that needs the link back makes a
// new one, since once lost the link stays lost.
struct Parts {
    ScriptedTerminal terminal{true};
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    FixedClock clock{{1993, 12, 21}};
    AppContext context{console, dispatchers, clock};
    RemovalForm removal{context};
    ApplicationForm application{context};
};

// Each test in a fresh folder of its own, with folders inside for more runs.
struct DraftTest : ::testing::Test {
    WorkingFolder folder;
    const fs::path& dir = folder.path();
    Parts first;
    ScriptedTerminal& terminal = first.terminal;
    AppContext& context = first.context;
    RemovalForm& removal = first.removal;
    ApplicationForm& application = first.application;

    // Makes the folder (inside the test's) the current one.
    fs::path into(const std::string& name) {
        fs::path sub = dir / name;
        fs::create_directories(sub);
        fs::current_path(sub);
        return sub;
    }
    // The names in the current folder.
    std::vector<std::string> files() const { return folder.files(fs::current_path()); }
};

// Two fields left with Enter, the third half typed when the link goes.
TEST_F(DraftTest, ARemovalFormKeepsWhatWasTypedWithTheHalfTypedField) {
    terminal.type("the tiger den\rjohn smith\r1:234/5").loseLink();
    EXPECT_EQ(removal.runRemovalForm(), "");
    ASSERT_EQ(files(), std::vector<std::string>{"T0001252.ZVN.draft"});
    EXPECT_EQ(readFile("T0001252.ZVN.draft"),
              fileOf(with(openingRemoval("12/21/93"), {{"THE TIGER DEN", "BBS NAME"},
                                                       {"JOHN SMITH", "SYSOP NAME"},
                                                       {"1:234/5", "FIDONET ADDRESS"}})));
    EXPECT_EQ(modeOf("T0001252.ZVN.draft"), 0600u);
}

// The kind's status line; the time, the list field and the yes/no field as
// the form holds them.
TEST_F(DraftTest, AnApplicationFormKeepsItsKind) {
    for (const auto& [kind, status] :
         {std::pair{ApplicationKind::New, "ADD"}, std::pair{ApplicationKind::Update, "UPDATE"}}) {
        SCOPED_TRACE(status);
        const fs::path sub = into(status);
        Parts run;
        run.terminal.type("the tiger den\r\r1:234/567\r\r\rchicago\r\r")
            .key(keys::enter)  // STATE's list: its first item
            .type("\r\r")      // COUNTRY; MAXIMUM BAUD RATE and its list
            .key(esc)          // the list's first item too
            .type("\r1");      // BBS HOURS start, half typed
        run.terminal.loseLink();
        run.application.runApplicationForm(kind);
        const std::vector<std::string> names = {"T0001200.ZVN.draft"};
        ASSERT_EQ(files(), names);
        EXPECT_EQ(readFile(sub / names[0]), fileOf(with(openingApplication("12/21/93", status),
                                                        {{"THE TIGER DEN", "BBS NAME"},
                                                         {"1:234/567", "FIDONET ADDRESS"},
                                                         {"CHICAGO", "CITY"},
                                                         {"XX Outside USA", "STATE"},
                                                         {"2400", "MAXIMUM BAUD RATE"},
                                                         {"10:00", "BBS HOURS START"}})));
        EXPECT_EQ(modeOf(sub / names[0]), 0600u);
    }
}

// What the form holds is what it opened with: nothing to keep.
TEST_F(DraftTest, AFormThatHoldsWhatItOpenedWithKeepsNothing) {
    terminal.key(tab).type("x").key(backspace).keys({tab, tab}).loseLink();
    application.runApplicationForm(ApplicationKind::New);
    const std::vector<TextScreen>& frames = terminal.frames();
    // SYSOP NAME was typed into, and the link went two fields on.
    ASSERT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [](const TextScreen& s) { return utf8Row(s, 7, 36, 37) == "X "; }));
    EXPECT_EQ(cursorOf(frames.back()), (Spot{9, 36}));
    EXPECT_TRUE(files().empty());
}

// A list open inside the form is no choice: the form keeps what it holds,
// and the list field stays as it was.
TEST_F(DraftTest, AListOpenWhenTheLinkGoesChoosesNothing) {
    terminal.type("\r\r\r\r\rchicago\r\r").key(down).loseLink();  // STATE's list up, moved
    application.runApplicationForm(ApplicationKind::New);
    ASSERT_EQ(files(), std::vector<std::string>{"00000200.ZVN.draft"});
    const std::string draft = readFile("00000200.ZVN.draft");
    EXPECT_NE(draft.find(padRight("CHICAGO", 35) + ": CITY\r\n"), std::string::npos) << draft;
    EXPECT_NE(draft.find(padRight("", 35) + ": STATE\r\n"), std::string::npos) << draft;
}

TEST_F(DraftTest, AListOpenOnAnUntouchedFormKeepsNothing) {
    terminal.type("\r\r\r\r\r\r\r").keys({down, down, up}).loseLink();  // STATE's list, moved
    application.runApplicationForm(ApplicationKind::New);
    const std::vector<TextScreen>& frames = terminal.frames();
    ASSERT_TRUE(std::any_of(frames.begin(), frames.end(), stateListOpen));
    EXPECT_TRUE(files().empty());
}

// A later draft replaces one of the same name; one that cannot be written is
// handed back for main to report, and the run ends all the same.
TEST_F(DraftTest, ADraftReplacesTheLastOneOrIsReportedWhenItCannotBeWritten) {
    std::ofstream("00000000.ZVN.draft") << "OLD";
    terminal.key(tab).type("john").loseLink();  // SYSOP NAME: no part of the name
    EXPECT_EQ(application.runApplicationForm(ApplicationKind::New), "");
    EXPECT_NE(readFile("00000000.ZVN.draft").find("JOHN"), std::string::npos);

    into("blocked/00000000.ZVN.draft");
    fs::current_path("..");
    Parts blocked;
    blocked.terminal.key(tab).type("john").loseLink();
    EXPECT_EQ(blocked.application.runApplicationForm(ApplicationKind::New),
              "cannot save the draft 00000000.ZVN.draft: Is a directory");
}

// F10 writes NAME and removes NAME.draft, a regular file only; a failed save
// leaves it.
TEST_F(DraftTest, ASuccessfulSaveRemovesItsDraft) {
    std::ofstream("00000000.ZVN.draft") << "OLD";
    fs::create_directory("00000000.ZVN");  // the save fails: the draft stays
    terminal.key(f10).key(esc);
    removal.runRemovalForm();
    EXPECT_EQ(readFile("00000000.ZVN.draft"), "OLD");

    fs::remove("00000000.ZVN");
    terminal.key(f10);
    removal.runRemovalForm();
    EXPECT_EQ(files(), std::vector<std::string>{"00000000.ZVN"});

    fs::create_directory("00000000.ZVN.draft");
    terminal.key(f10);
    removal.runRemovalForm();
    EXPECT_TRUE(fs::is_directory("00000000.ZVN.draft"));
}

// Through the whole run: the menu ends on the loss too, and Esc keeps nothing.
TEST_F(DraftTest, TheRunEndsOnALostLinkAfterTheFormOrInTheMenu) {
    Application app{context};
    terminal.key(keyForChar('r')).type("abc").key(esc).loseLink();
    EXPECT_EQ(app.run().exitCode, 0);
    EXPECT_TRUE(files().empty());

    into("typed");
    Parts again;
    Application second{again.context};
    again.terminal.key(keyForChar('r')).type("abc").loseLink();
    const RunResult run = second.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.draftFailure, "");
    const std::vector<std::string> kept = files();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].ends_with(".ZVN.draft")) << kept[0];
    EXPECT_NE(readFile(kept[0]).find(padRight("ABC", 35) + ": BBS NAME"), std::string::npos);

    // The draft cannot be written: the run hands the reason back to main.
    into("blocked/" + kept[0]);
    fs::current_path("..");
    Parts blocked;
    Application third{blocked.context};
    blocked.terminal.key(keyForChar('r')).type("abc").loseLink();
    EXPECT_EQ(third.run().draftFailure, "cannot save the draft " + kept[0] + ": Is a directory");
}

}  // namespace
