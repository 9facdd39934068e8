// The two saves no terminal takes away: Ctrl-K X beside F10, and a click on
// the key line's "F10-SAVE" (its "ESC-EXIT" as Esc), in both forms.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application_form.h"
#include "app/removal_form.h"
#include "form_fixture.h"

namespace {

using namespace formtest;
using namespace keys;

struct KeyLineTest : FormFixture<ScriptedTerminal> {
    KeyLineTest() : FormFixture(true) {}
    ApplicationForm application{context};
    RemovalForm removal{context};

    void queue(const std::vector<Input>& input) {
        for (const Input& i : input) {
            if (i.row != 0)
                terminal.click(i.row, i.col);
            else
                terminal.key(i.key);
        }
    }
    // The form run with the input, which must all be read: the name of the
    // file it wrote, or "" for none.
    std::string run(bool removalForm, const std::vector<Input>& input) {
        queue(input);
        if (removalForm)
            removal.runRemovalForm();
        else
            application.runApplicationForm(ApplicationKind::New);
        EXPECT_EQ(terminal.pending(), 0u) << "the form ended early";
        const std::vector<std::string> names = files();
        for (const std::string& name : names) std::filesystem::remove(dir / name);
        return names.empty() ? "" : names[0];
    }
};

constexpr Key ctrlK = ctrl('K');
// The name either form is saved under when blank.
const std::string blank = "00000000.ZVN";

TEST_F(KeyLineTest, CtrlKXSavesBothFormsAsF10Does) {
    for (const Key second : {keyForChar('x'), keyForChar('X'), ctrl('X')}) {
        EXPECT_EQ(run(false, {{ctrlK}, {second}}), blank) << second;
        EXPECT_EQ(run(true, {{ctrlK}, {second}}), blank) << second;
    }
    // What is being typed is stored first, as with F10.
    queue({ch('a'), {ctrlK}, ch('x')});
    application.runApplicationForm(ApplicationKind::New);
    ASSERT_EQ(files(), std::vector<std::string>{"A0000000.ZVN"});
    EXPECT_NE(readFile(dir / "A0000000.ZVN").find("\r\nA    "), std::string::npos);
}

TEST_F(KeyLineTest, AClickOnTheKeyLineActsAsItsKey) {
    struct Case {
        const char* name;
        std::vector<Input> input;
        std::string written;  // by either form, or ""
    };
    const std::vector<Case> cases = {
        {"ESC-EXIT, first column", {click(25, 1)}, ""},
        {"ESC-EXIT, last column", {click(25, 8)}, ""},
        {"F10-SAVE, first column", {click(25, 10)}, blank},
        {"F10-SAVE, last column", {click(25, 17)}, blank},
        // Between and after the two, and the row above: a click on nothing.
        {"column 9", {click(25, 9), {esc}}, ""},
        {"column 18", {click(25, 18), {f10}}, blank},
        {"row 24", {click(24, 12), {esc}}, ""},
        // Typed text: kept by F10-SAVE, dropped by ESC-EXIT, as by the keys.
        {"typed, F10-SAVE", {ch('b'), click(25, 12)}, "B0000000.ZVN"},
        {"typed, ESC-EXIT", {ch('b'), click(25, 3)}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(false, c.input), c.written) << c.name;
        EXPECT_EQ(run(true, c.input), c.written) << c.name << " (removal)";
    }
    // From a JOIN flag, whose editor is a yes/no field's.
    EXPECT_EQ(run(false, {click(20, 36), click(25, 12)}), blank);
}

TEST_F(KeyLineTest, ANothingClickChangesNothingAndAListKeepsItsOwnClicks) {
    queue({click(25, 9), click(25, 30), {esc}});
    application.runApplicationForm(ApplicationKind::New);
    const auto& frames = terminal.frames();
    ASSERT_EQ(frames.size(), 3u);
    for (int row = 1; row <= TextScreen::rows; ++row) {
        EXPECT_EQ(frames[1].rowText(row), frames[0].rowText(row)) << "row " << row;
        EXPECT_EQ(frames[2].rowText(row), frames[0].rowText(row)) << "row " << row;
    }
    EXPECT_EQ(cursorOf(frames[2]), cursorOf(frames[0]));

    // In the STATE list the key line is no key: the list stays open until Esc.
    queue({click(13, 40), click(25, 12), click(25, 3), {esc}, {esc}});
    application.runApplicationForm(ApplicationKind::New);
    const std::size_t list = frames.size() - 4;
    for (std::size_t k = list; k < list + 3; ++k)
        EXPECT_EQ(frames[k].rowText(7).substr(36, 8), " STATES ") << "key " << k;
    EXPECT_TRUE(files().empty());
}

TEST_F(KeyLineTest, WithoutAMouseTheKeyLineTakesNoClick) {
    terminal.setMousePresent(false);
    EXPECT_EQ(run(false, {click(25, 3), click(25, 12), {esc}}), "");
    EXPECT_EQ(run(true, {click(25, 12), click(25, 3), {ctrlK}, ch('x')}), blank);
}

// A failed save covers the key line with its message until the next key: a
// click there only clears it, and leaves nothing typed behind.
TEST_F(KeyLineTest, AClickOnAFailureMessageIsNoKey) {
    fs::create_directory(blank);
    queue({click(25, 12), click(25, 3), click(25, 12), click(25, 3), {esc}});
    application.runApplicationForm(ApplicationKind::New);
    const auto& frames = terminal.frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[1].rowText(25).substr(0, 12), "Cannot save ");
    EXPECT_EQ(frames[2].rowText(25).substr(0, 8), "ESC-EXIT");       // the click cleared it
    EXPECT_EQ(frames[3].rowText(25).substr(0, 12), "Cannot save ");  // F10-SAVE tried again
    EXPECT_TRUE(fs::is_directory(blank));
}

}  // namespace
