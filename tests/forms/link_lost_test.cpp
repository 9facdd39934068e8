// A lost link ends the form as Esc would, but keeps what was typed: the field
// being edited is stored as it stands, without the checks of leaving it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "edit_fixture.h"
#include "forms/entry_fixture.h"
#include "forms/entry_form.h"
#include "text/fixed_string.h"

namespace {

std::string blanks(int n) {
    return std::string(n, ' ');
}

struct LostCase {
    const char* name;
    int field;
    const char* typed;
    std::function<void(const EntryRecord&)> expect;
};
void PrintTo(const LostCase& c, std::ostream* os) {
    *os << c.name;
}

// Once lost the link stays lost, so each case has a terminal of its own.
class LinkLostInField : public EntryFormTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LinkLostInField, EndsTheFormWithTheFieldStoredUnchecked) {
    const LostCase& c = GetParam();
    record.name = "ABC";
    record.phone = "A";  // as a hand-edited file may hold it
    build();
    startAt(c.field);
    terminal.type(c.typed).loseLink();
    form.process();
    EXPECT_EQ(form.lastCommand(), cmdLinkLost);
    EXPECT_EQ(form.currentFieldId(), c.field);
    EXPECT_TRUE(errors.empty()) << "nothing is checked, nothing heard";
    c.expect(record);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LinkLostInField,
    ::testing::Values(
        LostCase{"HalfTypedText", fName, "xy",
                 [](const EntryRecord& r) { EXPECT_EQ(r.name.str(), " XYABC" + blanks(8)); }},
        LostCase{"RequiredFieldLeftBlank", fPassword, "",
                 [](const EntryRecord& r) { EXPECT_EQ(r.password.str(), ""); }},
        LostCase{"RequiredFieldHalfTyped", fPassword, "se",
                 [](const EntryRecord& r) { EXPECT_EQ(r.password.str(), " SE" + blanks(7)); }},
        LostCase{"ACharacterThePictureRefuses", fPhone, "12",
                 [](const EntryRecord& r) { EXPECT_EQ(r.phone.str(), " 12A-   -     "); }},
        LostCase{"ATimeThatIsNoTimeOfDay", fStart, "9",
                 [](const EntryRecord& r) { EXPECT_EQ(r.start, noTime); }}),
    [](const ::testing::TestParamInfo<LostCase>& test) { return std::string(test.param.name); });

TEST_F(EntryFormTest, ALostLinkStoresNothingUntouched) {
    build();
    terminal.keys({keys::tab, keys::tab}).loseLink();
    form.process();
    EXPECT_EQ(form.lastCommand(), cmdLinkLost);
    EXPECT_EQ(record.name.str(), "ABC");
    EXPECT_EQ(record.phone.str(), "");
    EXPECT_EQ(record.password.str(), "");
}

class LineEditorLinkTest : public EditFixture {};

// The raw key after Ctrl-P may be the loss too: it ends the visit, keeping
// the text.
TEST_F(LineEditorLinkTest, ALostLinkInPlaceOfTheRawKeyEndsTheVisit) {
    FixedString<10> value{};
    const auto f = makeStringField(" XXXX ", 6, ' ', defaultFieldOptions, value);
    f->loadFromVariable();
    terminal.type("ab").key(keys::ctrl('P')).loseLink();
    EXPECT_EQ(edit(*f), cmdLinkLost);
    EXPECT_EQ(f->editText(), " ab   ");
    EXPECT_TRUE(f->state & fsModified);
    EXPECT_TRUE(errors.empty());
}

// The yes/no editor keeps its letter the same way (where typing it does not
// leave the field at once).
TEST_F(LineEditorLinkTest, TheYesNoEditorKeepsItsLetter) {
    std::uint8_t value = 0;
    const auto f = makeYesNoField(" Y ", ' ', defaultFieldOptions & ~foAutoAdvance, value);
    f->loadFromVariable();
    terminal.type("y").loseLink();
    EXPECT_EQ(edit(*f), cmdLinkLost);
    EXPECT_EQ(f->editText(), " Y ");
    EXPECT_TRUE(f->state & fsModified);
    f->storeToVariable();
    EXPECT_EQ(value, 1);
}

}  // namespace
