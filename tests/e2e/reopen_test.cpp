// `brelta FILE` in a real terminal: every kind saved with F10 at once writes
// the file's values back, leaving names each file written, and a file that
// cannot be used is refused before the terminal is taken.

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "form_session.h"

namespace {

using namespace forme2e;

const std::string lastYear = fileOf(lastYearLines);

// The file without its first line, the date; `status` in place of its second.
std::string afterDate(const std::string& file) {
    const std::size_t end = file.find("\r\n");
    return end == std::string::npos ? file : file.substr(end + 2);
}

// A form's file saved at once, without the date: each of `values` it has a
// label for, the status and the rest as the form opens.
std::string removalWith(const filelines::Lines& values) {
    return afterDate(fileOf(with(with(openingRemoval(""), values), {{"REMOVE", "APP STATUS"}})));
}
std::string updateWith(const filelines::Lines& values) {
    return afterDate(
        fileOf(with(with(openingApplication("", "UPDATE"), values), {{"UPDATE", "APP STATUS"}})));
}

// What the removal form takes from it: its seven, the hub as HUB ADDRESS.
const std::string lastYearRemoval = removalWith(lastYearLines);
std::string withStatus(const std::string& file, const std::string& status) {
    const std::string rest = afterDate(afterDate(file));
    return status + std::string(35 - status.size(), ' ') + ": APP STATUS\r\n" + rest;
}

// The program run by a shell on a file in a fresh directory; the shell
// notes its exit status in "status" and the pane keeps what it printed.
class ReopenE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        std::string pattern = (fs::temp_directory_path() / "brelta-reopen-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        tmux.reset();
        // The shell may still be noting a status as its session is killed.
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
    // `redirect` goes after the program's argument.
    void start(const std::string& file, const std::string& contents,
               const std::string& redirect = "") {
        if (!contents.empty()) std::ofstream(dir / file, std::ios::binary) << contents;
        TmuxOptions options;
        options.workingDirectory = dir.string();
        const std::string command = TmuxSession::quote(BRELTA_BINARY) + " " +
                                    TmuxSession::quote(file) + redirect + "; echo $? > status";
        tmux = std::make_unique<TmuxSession>("exec sh -c " + TmuxSession::quote(command), options);
    }
    void waitFor(const std::string& text) {
        ASSERT_TRUE(tmux->waitForText(text)) << "waiting for \"" << text << "\"\n"
                                             << tmux->screen();
    }
    // Saves the form the menu key opens at once, back at the menu after.
    void saveAtOnce(const std::string& menuKey, const std::string& formText) {
        tmux->sendLiteral(menuKey);
        waitFor(formText);
        tmux->sendKeys({"F10"});
        ASSERT_TRUE(tmux->waitForTextGone(formText)) << tmux->screen();
        waitFor("APP SELECTION");
    }
    // The file once it differs from `before` (the save renames a whole file
    // into place, so it is never seen half written).
    std::string fileChanged(const std::string& name, const std::string& before = "") {
        std::string text;
        for (int i = 0; i < 500; ++i) {
            text = readFile(dir / name);
            if (!text.empty() && text != before) break;
            ::usleep(20 * 1000);
        }
        return text;
    }
    std::string status() {
        for (int i = 0; i < 500; ++i) {
            std::string text = readFile(dir / "status");
            if (!text.empty() && text.back() == '\n') return text;
            ::usleep(20 * 1000);
        }
        return readFile(dir / "status");
    }

    fs::path dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(ReopenE2e, EachKindSavedAtOnceWritesTheFileBackAndLeavingNamesThem) {
    start("old.zvn", lastYear);
    waitFor("APP SELECTION");

    const std::string name = "S3611634.ZVN";
    saveAtOnce(" ", "HUB ADDRESS");  // the space bar: NEW APPLICATION
    const std::string added = fileChanged(name);
    EXPECT_EQ(added.substr(0, 8), today());
    EXPECT_EQ(afterDate(added), withStatus(lastYear, "ADD"));

    saveAtOnce("u", "HUB ADDRESS");
    EXPECT_EQ(afterDate(fileChanged(name, added)), afterDate(lastYear));

    saveAtOnce("r", "CURRENT HUB");
    const std::string removalName = "S3611253.ZVN";
    EXPECT_EQ(afterDate(fileChanged(removalName)), lastYearRemoval);
    EXPECT_EQ(readFile(dir / "old.zvn"), lastYear);  // the file opened is never changed

    tmux->sendKeys({"Escape"});
    EXPECT_EQ(status(), "0\n") << tmux->screen();
    waitFor("(removal application)");
    std::vector<std::string> printed;
    for (const std::string& line : tmux->capture())
        if (!line.empty()) printed.push_back(line);
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "Wrote " + name + " (new application)",
                           "Wrote " + name + " (update application)",
                           "Wrote " + removalName + " (removal application)",
                       }))
        << tmux->screen();
}

// A name that starts with - is written no more (rm, cp and --check would
// take it for an option), but a file of such a name, from before, is still
// read; saved again, it gets the mended name and stays as it was beside it.
TEST_F(ReopenE2e, AFileWhoseNameStartsWithADashIsReadAndSavedUnderTheMendedName) {
    std::string dashed = lastYear;
    dashed.replace(dashed.find("STARPORT "), 9, "-STARPORT");
    start("./-2361634.ZVN", dashed);
    waitFor("APP SELECTION");
    saveAtOnce("u", "HUB ADDRESS");
    EXPECT_EQ(afterDate(fileChanged("02361634.ZVN")), afterDate(dashed));
    EXPECT_EQ(readFile(dir / "-2361634.ZVN"), dashed);
    tmux->sendKeys({"Escape"});
    EXPECT_EQ(status(), "0\n") << tmux->screen();
}

// Last year's file with other values in the three list fields.
std::string withListValues(const std::string& state, const std::string& baud,
                           const std::string& mailer) {
    std::string file = lastYear;
    for (const auto& [label, value] : {std::pair<std::string, std::string>{"STATE", state},
                                       {"MAXIMUM BAUD RATE", baud},
                                       {"MAILER SOFTWARE", mailer}}) {
        const std::size_t at = file.find(": " + label + "\r\n") - 35;
        file.replace(at, 35, value + std::string(35 - value.size(), ' '));
    }
    return file;
}

// As a new user goes through last year's application: Down through every
// row, Esc in each list as it opens, F10. Nothing the user did not change
// changes, listed values or not.
TEST_F(ReopenE2e, WalkingThroughTheFormWithDownAndEscKeepsTheFile) {
    const std::string name = "S3611634.ZVN";
    for (const std::string& file : {withListValues("IL Illinois", "14400", "BINKLEY"),
                                    withListValues("ILLINOIS", "2400 BPS", "MYSTIC")}) {
        fs::remove(dir / name);
        start("old.zvn", file);
        waitFor("APP SELECTION");
        tmux->sendLiteral("u");
        waitFor("HUB ADDRESS");
        // BBS NAME to CLOSEST BIG CITY, then STATE.
        tmux->sendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down"});
        waitFor(" STATES ");
        tmux->sendKeys({"Escape"});
        ASSERT_TRUE(tmux->waitForTextGone(" STATES ")) << tmux->screen();
        tmux->sendKeys({"Down", "Down"});  // COUNTRY, MAXIMUM BAUD RATE
        waitFor(" MAX BAUD ");
        tmux->sendKeys({"Escape"});
        ASSERT_TRUE(tmux->waitForTextGone(" MAX BAUD ")) << tmux->screen();
        tmux->sendKeys({"Down", "Down", "Down"});  // the two hour rows, MAILER SOFTWARE
        waitFor("═ MAILER ═");
        tmux->sendKeys({"Escape"});
        ASSERT_TRUE(tmux->waitForTextGone("═ MAILER ═")) << tmux->screen();
        // SYSTEM PASSWORD, the two JOIN rows, HUB ADDRESS, and round to BBS NAME.
        tmux->sendKeys({"Down", "Down", "Down", "Down", "Down", "F10"});
        ASSERT_TRUE(tmux->waitForTextGone("HUB ADDRESS")) << tmux->screen();
        waitFor("APP SELECTION");
        EXPECT_EQ(afterDate(fileChanged(name)), afterDate(file));
        EXPECT_EQ(readFile(dir / "old.zvn"), file);
    }
}

// The two saves no terminal takes for itself, Ctrl-K X and a click on the key
// line's "F10-SAVE", write last year's file back as F10 does; a click on its
// "ESC-EXIT" leaves as Esc does, writing nothing.
TEST_F(ReopenE2e, CtrlKXAndTheKeyLineSaveAsF10AndEscDo) {
    const std::string name = "S3611634.ZVN";
    start("old.zvn", lastYear);
    waitFor("APP SELECTION");
    struct Case {
        const char* name;
        std::function<void()> act;
        bool saves;
    };
    const Case cases[] = {
        {"Ctrl-K X",
         [this] {
             tmux->sendKeys({"C-k", "x"});
         },
         true},
        {"click on F10-SAVE", [this] { tmux->click(25, 14); }, true},
        {"click on ESC-EXIT", [this] { tmux->click(25, 2); }, false},
    };
    for (const Case& c : cases) {
        fs::remove(dir / name);
        tmux->sendLiteral("u");
        waitFor("HUB ADDRESS");
        c.act();
        ASSERT_TRUE(tmux->waitForTextGone("HUB ADDRESS")) << c.name << "\n" << tmux->screen();
        waitFor("APP SELECTION");
        if (c.saves)
            EXPECT_EQ(afterDate(fileChanged(name)), afterDate(lastYear)) << c.name;
        else
            EXPECT_FALSE(fs::exists(dir / name)) << c.name;
    }
    EXPECT_EQ(readFile(dir / "old.zvn"), lastYear);
}

// Without a mouse the form's text holds still as the cursor goes from field
// to field, so that a screen reader reads only the field entered.
TEST_F(ReopenE2e, WithNoMouseMovingBetweenFieldsChangesNoText) {
    start("old.zvn", lastYear, " --no-mouse");
    waitFor("APP SELECTION");
    tmux->sendLiteral("u");
    waitFor("HUB ADDRESS");
    auto cursor = [this] {
        return tmux->tmux({"display", "-p", "-t", tmux->target(), "#{cursor_x} #{cursor_y}"});
    };
    // The cursor is the last thing the program moves: once it has moved, the
    // screen is complete.
    auto cursorMovedFrom = [&](const std::string& from) {
        for (int i = 0; i < 500; ++i) {
            if (cursor() != from) return true;
            ::usleep(20 * 1000);
        }
        return false;
    };
    std::string at = cursor();
    const std::vector<std::string> opened = tmux->capture();
    // BBS NAME, SYSOP NAME, FIDONET ADDRESS, BBS PHONE NUMBER, back, on, and
    // the phone number's segments.
    for (const char* key : {"Down", "Down", "Down", "Up", "Enter", "Tab", "BTab"}) {
        tmux->sendKeys({key});
        ASSERT_TRUE(cursorMovedFrom(at)) << key << "\n" << tmux->screen();
        at = cursor();
        EXPECT_EQ(tmux->capture(), opened) << key << "\n" << tmux->screen();
    }
    tmux->sendKeys({"Escape"});
    waitFor("APP SELECTION");
}

// Standard output into a file, standard input too: the screen is drawn on
// the controlling terminal, and the "Wrote" line lands in the file. With
// standard output closed the line goes nowhere, least of all to the screen.
TEST_F(ReopenE2e, WithOutputRedirectedTheScreenShowsAndTheWroteLineGoesToTheFile) {
    const std::string wrote = "Wrote S3611634.ZVN (update application)\n";
    for (const auto& [redirect, out] : {std::pair<std::string, std::string>{" > out", wrote},
                                        {" < /dev/null > out", wrote},
                                        {" >&-", ""}}) {
        fs::remove(dir / "status");
        fs::remove(dir / "out");
        start("old.zvn", lastYear, redirect);
        waitFor("APP SELECTION");
        saveAtOnce("u", "HUB ADDRESS");
        tmux->sendKeys({"Escape"});
        EXPECT_EQ(status(), "0\n") << redirect << "\n" << tmux->screen();
        EXPECT_EQ(readFile(dir / "out"), out) << redirect;
        EXPECT_EQ(tmux->screen().find("Wrote"), std::string::npos) << redirect << "\n"
                                                                   << tmux->screen();
    }
}

// Output that takes no byte: the file is written all the same, but the run
// that cannot name it says so and fails.
TEST_F(ReopenE2e, AWroteLineThatCannotBeWrittenFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    start("old.zvn", lastYear, " > /dev/full 2> err");
    waitFor("APP SELECTION");
    saveAtOnce("u", "HUB ADDRESS");
    tmux->sendKeys({"Escape"});
    EXPECT_EQ(status(), "1\n") << tmux->screen();
    EXPECT_EQ(readFile(dir / "err"),
              "brelta: cannot name the files written: No space left on device\n");
    EXPECT_EQ(afterDate(fileChanged("S3611634.ZVN")), afterDate(lastYear));
}

// Edited by hand on another system: LF line ends and none after the last
// line, lower case, a code page 437 "\x84" the picture makes "\x8E", a
// number without its dashes and one with a dash where the picture has none.
const std::string handEdited =
    "01/02/25: APPLICATION DATE\n"
    "REMOVE: APP STATUS\n"
    "the tiger den                      : BBS NAME\n"
    "j\x84ger smith                        : SYSOP NAME\n"
    "1:234/567                          : FIDONET ADDRESS\n"
    "8005551212                         : BBS PHONE NUMBER\n"
    "555-1212                           : VOICE PHONE NUMBER\n"
    "secret                             : SYSTEM PASSWORD\n"
    "1:234/1                            : HUB ADDRESS";

// What typing those values into the form gives.
const filelines::Lines handEditedAsTyped = {
    {"THE TIGER DEN", "BBS NAME"},       {"J\x8eGER SMITH", "SYSOP NAME"},
    {"1:234/567", "FIDONET ADDRESS"},    {"800-555-1212", "BBS PHONE NUMBER"},
    {"555-121-2", "VOICE PHONE NUMBER"}, {"SECRET", "SYSTEM PASSWORD"},
    {"1:234/1", "HUB ADDRESS"},
};

TEST_F(ReopenE2e, AHandEditedFileIsSavedAsTypingItsValuesWould) {
    start("old.zvn", handEdited);
    waitFor("APP SELECTION");

    saveAtOnce("r", "CURRENT HUB");
    EXPECT_EQ(afterDate(fileChanged("T2631262.ZVN")), removalWith(handEditedAsTyped));

    // Into the full form: the seven, and the rest as a new form has them.
    saveAtOnce("u", "HUB ADDRESS");
    EXPECT_EQ(afterDate(fileChanged("T2631000.ZVN")), updateWith(handEditedAsTyped));
    EXPECT_EQ(readFile(dir / "old.zvn"), handEdited);
    tmux->sendKeys({"Escape"});
    EXPECT_EQ(status(), "0\n") << tmux->screen();
}

TEST_F(ReopenE2e, NothingIsNamedAfterASignal) {
    start("old.zvn", lastYear);
    waitFor("APP SELECTION");
    saveAtOnce("r", "CURRENT HUB");
    const std::optional<int> pid = tmux->findProcess("brelta");
    ASSERT_TRUE(pid.has_value()) << "the program is not running";
    ASSERT_EQ(::kill(*pid, SIGTERM), 0);
    EXPECT_EQ(status(), "143\n") << tmux->screen();
    EXPECT_TRUE(tmux->waitForTextGone("APP SELECTION")) << tmux->screen();
    EXPECT_EQ(tmux->screen().find("Wrote"), std::string::npos) << tmux->screen();
}

TEST_F(ReopenE2e, AFileThatCannotBeUsedIsRefusedBeforeTheTerminalIsTaken) {
    struct Case {
        std::string file, contents, message;
    };
    std::string badLabel = lastYear;
    badLabel.replace(badLabel.find(": FIDONET ADDRESS"), 17, ": FIDONET ADDRES ");
    const Case cases[] = {
        {"old.zvn", "", "brelta: old.zvn: No such file or directory"},
        {"bad.zvn", badLabel, "brelta: bad.zvn: line 5: expected the label ': FIDONET ADDRESS'"},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "status");
        // Standard error into a file: a pane may drop what a process prints
        // just before it ends.
        start(c.file, c.contents, " 2> err");
        EXPECT_EQ(status(), "1\n") << tmux->screen();
        EXPECT_EQ(readFile(dir / "err"), c.message + "\n");
        EXPECT_EQ(tmux->screen().find("APP SELECTION"), std::string::npos) << tmux->screen();
    }
}

}  // namespace
