// The forms opened with a file read from the command line: F10 at once
// writes its values back, each opening starts from the file again, and
// every file written is noted.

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

// Lines 3 on: the date and the status are today's and the menu's.
std::string fromThirdLine(const std::string& file) {
    std::size_t at = 0;
    for (int i = 0; i < 2; ++i) at = file.find("\r\n", at) + 2;
    return file.substr(at);
}

const std::string removalFile =
    fileOf(with(openingRemoval("01/02/25"), {{"THE TIGER DEN", "BBS NAME"},
                                             {"JOHN SMITH", "SYSOP NAME"},
                                             {"1:234/567", "FIDONET ADDRESS"},
                                             {"800-555-1212", "BBS PHONE NUMBER"},
                                             {"-   -", "VOICE PHONE NUMBER"},
                                             {"SECRET", "SYSTEM PASSWORD"},
                                             {"1:234/1", "HUB ADDRESS"}}));

// Last year's, with a state no list holds, no country and a mailer of its own.
const std::string updateFile =
    fileOf(with(filelines::lastYearLines, {{"01/02/25", "APPLICATION DATE"},
                                           {"ZZ Not Listed", "STATE"},
                                           {"", "COUNTRY"},
                                           {"14400D", "MAXIMUM BAUD RATE"},
                                           {"00:00", "FILE REQUEST HOURS START"},
                                           {"23:59", "FILE REQUEST HOURS END"},
                                           {"MYSTIC", "MAILER SOFTWARE"},
                                           {"SECRET", "SYSTEM PASSWORD"}}));

struct ReopenedFormTest : FormFixture<ScriptedTerminal> {
    FilesWritten written;
    OpenedApplication opened;
    ApplicationForm applicationForm{context};
    RemovalForm removalForm{context};

    void open(const std::string& file) {
        ReadResult read = parseApplicationFile(file);
        ASSERT_TRUE(read.opened) << read.error;
        opened = *read.opened;
        context.opened = &opened;
        context.written = &written;
    }
    // The one file written in the directory.
    std::string onlyFile() {
        const std::vector<std::string> names = files();
        return names.size() == 1 ? readFile(dir / names[0]) : "";
    }
};

TEST_F(ReopenedFormTest, F10AtOnceWritesTheFileBackForEachKind) {
    open(updateFile);
    terminal.key(f10);
    applicationForm.runApplicationForm(ApplicationKind::Update);
    EXPECT_EQ(fromThirdLine(onlyFile()), fromThirdLine(updateFile));
    EXPECT_EQ(onlyFile().substr(0, 55), padRight("12/21/93", 35) + ": APPLICATION DATE\r\n");

    // The same file as a new application: only the status differs.
    terminal.key(f10);
    applicationForm.runApplicationForm(ApplicationKind::New);
    EXPECT_EQ(fromThirdLine(onlyFile()), fromThirdLine(updateFile));
    EXPECT_NE(onlyFile().find("ADD                                : APP STATUS"),
              std::string::npos);

    ASSERT_EQ(written.files().size(), 2u);  // the same name, written twice
    EXPECT_EQ(written.files()[0].name, written.files()[1].name);
    EXPECT_EQ(wroteLine(written.files()[0]), "Wrote " + files()[0] + " (update application)");
    EXPECT_EQ(wroteLine(written.files()[1]), "Wrote " + files()[0] + " (new application)");
}

// Every field visited in turn, each list left with Esc as it opens: the
// file comes back byte for byte, listed values or not, in any case.
TEST_F(ReopenedFormTest, PassingThroughEveryFieldKeepsEveryValue) {
    // The file with one line's value replaced.
    auto with = [](std::string file, const std::string& label, const std::string& value) {
        const std::size_t at = file.find(": " + label + "\r\n") - 35;
        return file.replace(at, 35, padRight(value, 35));
    };
    const std::string listed =
        with(with(with(updateFile, "STATE", "IL Illinois"), "MAXIMUM BAUD RATE", "14400"),
             "MAILER SOFTWARE", "BINKLEY");
    const std::string handWritten =
        with(with(updateFile, "STATE", "il illinois"), "MAXIMUM BAUD RATE", "2400 BPS");
    for (const std::string& file : {updateFile, listed, handWritten}) {
        open(file);
        terminal.type("\r\r\r\r\r\r\r");       // BBS NAME to CLOSEST BIG CITY
        terminal.key(esc).type("\r\r");        // STATE, COUNTRY
        terminal.key(esc).type("\r\r\r\r\r");  // MAXIMUM BAUD RATE, the four hours
        terminal.key(esc).type("\r\r\r\r\r");  // MAILER SOFTWARE to HUB ADDRESS
        terminal.key(f10);
        applicationForm.runApplicationForm(ApplicationKind::Update);
        EXPECT_EQ(terminal.pending(), 0u);
        EXPECT_EQ(fromThirdLine(onlyFile()), fromThirdLine(file));
    }
}

TEST_F(ReopenedFormTest, ARemovalFileIntoTheRemovalFormAndBack) {
    open(removalFile);
    terminal.key(f10);
    removalForm.runRemovalForm();
    EXPECT_EQ(files(), std::vector<std::string>{"T2631252.ZVN"});
    EXPECT_EQ(fromThirdLine(onlyFile()), fromThirdLine(removalFile));
    ASSERT_EQ(written.files().size(), 1u);
    EXPECT_EQ(wroteLine(written.files()[0]), "Wrote T2631252.ZVN (removal application)");
}

TEST_F(ReopenedFormTest, EachOpeningStartsFromTheFileAgain) {
    open(removalFile);
    // Change the BBS name, leave with Esc; the next opening shows the file's.
    terminal.type("X\r").key(esc).key(esc);
    removalForm.runRemovalForm();
    removalForm.runRemovalForm();
    EXPECT_EQ(utf8Row(atKey(3), 11, 36, 48), "THE TIGER DEN");
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(written.files().empty());
}

TEST_F(ReopenedFormTest, ARefusedCharacterHoldsTheCursorWhenItsFieldIsLeft) {
    std::string file = removalFile;
    file.replace(file.find("-   -"), 12, "800-5A5-1212");
    open(file);
    // On to VOICE PHONE NUMBER (row 15), then try to leave it.
    terminal.type("\r\r\r\r\r").key(esc);
    removalForm.runRemovalForm();
    EXPECT_EQ(utf8Row(atKey(4), 15, 36, 47), "800-5A5-1212");
    EXPECT_EQ(cursorOf(atKey(5)), (Spot{15, 41}));
    EXPECT_GE(terminal.beeps(), 1);
}

}  // namespace
