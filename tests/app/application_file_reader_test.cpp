#include "app/application_file_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/application_file.h"
#include "app/application_file_lines.h"
#include "file_text.h"
#include "forms/picture_field.h"
#include "forms/string_field.h"
#include "text/strings.h"

namespace {

namespace fs = std::filesystem;

// The lines from 3 on: what the file opened gives back.
std::vector<std::string> fromThird(std::vector<std::string> lines) {
    lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
}

// A full application as a sysop would type it, with the lists' choices and
// an erased phone number in it.
ApplicationRecord typedApplication() {
    ApplicationRecord r;
    initApplicationRecord(r);
    r.bbsName = typed("THE TIGER DEN", 32);
    r.sysopName = typed("JOHN SMITH", 27);
    r.fidonetAddress = typed("1:234/567", 14);
    r.bbsPhone = " 800-555-1212 ";
    r.voicePhone = "    -   -     ";  // digits typed, then erased
    r.city = typed("CHICAGO", 22);
    r.closestBigCity = typed("CHICAGO", 22);
    r.state = "IL Illinois";  // a list's choice, stored plain
    r.country = typed("USA", 22);
    r.maxBaudRate = "14400D";
    r.bbsHoursStart = 8 * 3600 + 30 * 60;
    r.bbsHoursEnd = noTime;
    r.fileRequestStart = 0;
    r.fileRequestEnd = 23 * 3600 + 59 * 60;
    r.mailerSoftware = typed("FRONTDOOR", 11);
    r.systemPassword = typed("SECRET", 10);
    r.joinTirvo = 1;
    r.joinZuvan = 0;
    r.hubAddress = typed("1:234/1", 14);
    return r;
}

RemovalRecord typedRemoval() {
    RemovalRecord r;
    clearRemovalRecord(r);
    r.bbsName = typed("THE TIGER DEN", 32);
    r.sysopName = typed("JOHN SMITH", 27);
    r.fidonetAddress = typed("1:234/567", 14);
    r.bbsPhone = " 800-555-1212 ";
    r.voicePhone = " 800-555-1313 ";
    r.systemPassword = typed("SECRET", 10);
    r.currentHub = typed("1:234/1", 14);
    return r;
}

struct ReaderTest : ::testing::Test {};

TEST_F(ReaderTest, EachKindReadsBackToTheSameLinesAndName) {
    const ApplicationRecord application = typedApplication();
    for (ApplicationKind kind : {ApplicationKind::New, ApplicationKind::Update}) {
        const std::vector<std::string> lines = applicationFileLines(application, kind, "12/21/93");
        const ReadResult read = parseApplicationFile(joined(lines));
        ASSERT_TRUE(read.opened) << read.error;
        EXPECT_FALSE(read.opened->removalFile);
        EXPECT_EQ(fromThird(applicationFileLines(read.opened->application, kind, "12/24/26")),
                  fromThird(lines));
        EXPECT_EQ(applicationFileName(read.opened->application), applicationFileName(application));
    }

    const RemovalRecord removal = typedRemoval();
    const std::vector<std::string> lines = removalFileLines(removal, "12/21/93");
    const ReadResult read = parseApplicationFile(joined(lines));
    ASSERT_TRUE(read.opened) << read.error;
    EXPECT_TRUE(read.opened->removalFile);
    EXPECT_EQ(fromThird(removalFileLines(read.opened->removal, "12/24/26")), fromThird(lines));
    EXPECT_EQ(removalFileName(read.opened->removal), removalFileName(removal));
    // Typed values come back byte for byte as the form stored them.
    EXPECT_EQ(std::memcmp(&read.opened->removal, &removal, sizeof removal), 0);
}

TEST_F(ReaderTest, LineEndsOfEitherKindAMissingLastOneAndBlankLinesAfterTheLast) {
    const std::vector<std::string> lines = removalFileLines(typedRemoval(), "12/21/93");
    std::string noLastEnd = joined(lines, "\n");
    noLastEnd.pop_back();
    // An editor on another system may leave an empty line or two after the last.
    // A mail gateway may write CR CR LF.
    for (const std::string& bytes :
         {joined(lines, "\n"), noLastEnd, joined(lines) + "", joined(lines) + "\r\n",
          joined(lines, "\n") + " \n\t\n", joined(lines, "\r\r\n")}) {
        const ReadResult read = parseApplicationFile(bytes);
        ASSERT_TRUE(read.opened) << read.error;
        EXPECT_EQ(read.opened->removal.bbsName.str(), typed("THE TIGER DEN", 32));
    }
}

// The lines of a full file with one value replaced.
std::string fullFileWith(const std::string& label, const std::string& value) {
    std::vector<std::string> lines =
        applicationFileLines(typedApplication(), ApplicationKind::Update, "12/21/93");
    for (std::string& l : lines)
        if (l.substr(35) == ": " + label) l = padRight(value, 35) + ": " + label;
    return joined(lines);
}

// Each value goes in as typing it into its field would store it.
TEST_F(ReaderTest, ValuesAreStoredThroughTheirFieldsPictures) {
    struct Case {
        const char* label;
        std::string value;
        std::string stored;
        StringSlot (*member)(ApplicationRecord&);
    };
    const std::vector<Case> cases = {
        {"BBS NAME", "the tiger den", typed("THE TIGER DEN", 32),
         [](ApplicationRecord& r) -> StringSlot { return r.bbsName; }},
        // A phone whose first digits were never typed starts at its first "-".
        {"BBS PHONE NUMBER", "-   -", "    -   -     ",
         [](ApplicationRecord& r) -> StringSlot { return r.bbsPhone; }},
        {"BBS PHONE NUMBER", "-555-1212", "    -555-1212 ",
         [](ApplicationRecord& r) -> StringSlot { return r.bbsPhone; }},
        // Where the value would be written back as it stands, even with a
        // refused "-" that fits in earlier.
        {"BBS PHONE NUMBER", "-  --", "    -  --     ",
         [](ApplicationRecord& r) -> StringSlot { return r.bbsPhone; }},
        // A number cut short gets its dashes, as typing it does.
        {"BBS PHONE NUMBER", "800", " 800-   -     ",
         [](ApplicationRecord& r) -> StringSlot { return r.bbsPhone; }},
        // Digits without the dashes are laid in as typed: the dashes are skipped.
        {"VOICE PHONE NUMBER", "8005551212", " 800-555-1212 ",
         [](ApplicationRecord& r) -> StringSlot { return r.voicePhone; }},
        // A refused character is kept where it stands.
        {"VOICE PHONE NUMBER", "800-5A5-1212", " 800-5A5-1212 ",
         [](ApplicationRecord& r) -> StringSlot { return r.voicePhone; }},
        // Dashes where the picture has none: typed in, the dash is dropped
        // where the cursor has just skipped one, as typing drops it.
        {"VOICE PHONE NUMBER", "555-1212", " 555-121-2    ",
         [](ApplicationRecord& r) -> StringSlot { return r.voicePhone; }},
        {"VOICE PHONE NUMBER", "55-51212", " 55--512-12   ",
         [](ApplicationRecord& r) -> StringSlot { return r.voicePhone; }},
        // More than typing can hold, though no longer than the field: kept
        // as it stands, so the line is written back as it was read.
        {"BBS PHONE NUMBER", "800 555 1212", " 800 555 1212 ",
         [](ApplicationRecord& r) -> StringSlot { return r.bbsPhone; }},
        {"BBS PHONE NUMBER", "800.555.1212", " 800.555.1212 ",
         [](ApplicationRecord& r) -> StringSlot { return r.bbsPhone; }},
        // Blanks before a value are padding, as after it.
        {"SYSOP NAME", "   john smith", typed("JOHN SMITH", 27),
         [](ApplicationRecord& r) -> StringSlot { return r.sysopName; }},
        {"BBS NAME", "  " + std::string(30, 'a'), typed(std::string(30, 'A'), 32),
         [](ApplicationRecord& r) -> StringSlot { return r.bbsName; }},
        // List fields take what is written, listed or not; STATE keeps its case.
        {"STATE", "zz Nowhere", typed("zz Nowhere", 25),
         [](ApplicationRecord& r) -> StringSlot { return r.state; }},
        {"MAXIMUM BAUD RATE", "28800x", typed("28800X", 10),
         [](ApplicationRecord& r) -> StringSlot { return r.maxBaudRate; }},
        {"MAILER SOFTWARE", "mystic", typed("MYSTIC", 11),
         [](ApplicationRecord& r) -> StringSlot { return r.mailerSoftware; }},
        // An empty value is a field never stored: the country is then not "USA".
        {"COUNTRY", "", "", [](ApplicationRecord& r) -> StringSlot { return r.country; }},
        {"CITY", "a\tb", typed("A B", 22),
         [](ApplicationRecord& r) -> StringSlot { return r.city; }},
        {"HUB ADDRESS", "123456789012", " 123456789012 ",
         [](ApplicationRecord& r) -> StringSlot { return r.hubAddress; }},
    };
    for (const Case& c : cases) {
        ReadResult read = parseApplicationFile(fullFileWith(c.label, c.value));
        ASSERT_TRUE(read.opened) << c.label << " '" << c.value << "': " << read.error;
        EXPECT_EQ(c.member(read.opened->application).str(), c.stored)
            << c.label << " '" << c.value << "'";
    }
}

TEST_F(ReaderTest, TimesAndFlags) {
    struct Case {
        const char* label;
        const char* value;
        std::int32_t time;
        int flag;
    };
    const Case cases[] = {
        {"BBS HOURS START", "07:05", 7 * 3600 + 5 * 60, -1},
        {"BBS HOURS END", "  :  ", noTime, -1},
        {"FILE REQUEST HOURS START", "", noTime, -1},
        {"FILE REQUEST HOURS END", "00:00", 0, -1},
        {"JOIN TIRVO", "FALSE", 0, 0},
        {"JOIN ZUVAN", "TRUE", 0, 1},
    };
    for (const Case& c : cases) {
        ReadResult read = parseApplicationFile(fullFileWith(c.label, c.value));
        ASSERT_TRUE(read.opened) << c.label << ": " << read.error;
        const ApplicationRecord& r = read.opened->application;
        const std::string label = c.label;
        if (c.flag >= 0) {
            EXPECT_EQ(label == "JOIN TIRVO" ? r.joinTirvo : r.joinZuvan, c.flag) << label;
            continue;
        }
        const std::int32_t t = label == "BBS HOURS START"            ? r.bbsHoursStart
                               : label == "BBS HOURS END"            ? r.bbsHoursEnd
                               : label == "FILE REQUEST HOURS START" ? r.fileRequestStart
                                                                     : r.fileRequestEnd;
        EXPECT_EQ(t, c.time) << label << " '" << c.value << "'";
    }
}

TEST_F(ReaderTest, EachFormTakesTheValuesItHasFromEitherFile) {
    // A removal file: the full form gets its seven, the rest stay initial.
    const ReadResult fromRemoval =
        parseApplicationFile(joined(removalFileLines(typedRemoval(), "12/21/93")));
    ASSERT_TRUE(fromRemoval.opened) << fromRemoval.error;
    const ApplicationRecord& a = fromRemoval.opened->application;
    EXPECT_EQ(a.bbsName.str(), typed("THE TIGER DEN", 32));
    EXPECT_EQ(a.voicePhone.str(), " 800-555-1313 ");
    EXPECT_EQ(a.systemPassword.str(), typed("SECRET", 10));
    EXPECT_EQ(a.hubAddress.str(), typed("1:234/1", 14));
    EXPECT_EQ(a.country.str(), "USA");
    EXPECT_EQ(a.city.str(), "");
    EXPECT_EQ(a.bbsHoursStart, 0);
    EXPECT_EQ(a.bbsHoursEnd, 86399);
    EXPECT_EQ(a.fileRequestEnd, 86399);
    EXPECT_EQ(a.joinTirvo, 0);

    // A full file: the removal form gets its seven, HUB ADDRESS as its hub.
    const ReadResult fromFull = parseApplicationFile(
        joined(applicationFileLines(typedApplication(), ApplicationKind::New, "12/21/93")));
    ASSERT_TRUE(fromFull.opened) << fromFull.error;
    const RemovalRecord& r = fromFull.opened->removal;
    EXPECT_EQ(r.sysopName.str(), typed("JOHN SMITH", 27));
    EXPECT_EQ(r.voicePhone.str(), "    -   -     ");
    EXPECT_EQ(r.systemPassword.str(), typed("SECRET", 10));
    EXPECT_EQ(r.currentHub.str(), typed("1:234/1", 14));
}

TEST_F(ReaderTest, LabelsMayBeFollowedByBlanksAndValuesBeShort) {
    std::vector<std::string> lines = removalFileLines(typedRemoval(), "12/21/93");
    lines[4] = "1:234/567: FIDONET ADDRESS   ";
    const ReadResult read = parseApplicationFile(joined(lines));
    ASSERT_TRUE(read.opened) << read.error;
    EXPECT_EQ(read.opened->removal.fidonetAddress.str(), typed("1:234/567", 14));
}

// What a coordinator's editor may make of a file: blanks before a time or a
// flag, tabs and blanks after a label, a DOS end-of-file byte at the end.
TEST_F(ReaderTest, HandWrittenPaddingAndEndsAreRead) {
    struct Value {
        const char* label;
        const char* value;
        std::int32_t hours;  // BBS HOURS START, or the JOIN ZUVAN flag
    };
    const Value values[] = {
        {"BBS HOURS START", "  09:00", 9 * 3600},
        {"BBS HOURS START", "\t09:00", 9 * 3600},
        {"BBS HOURS START", "  9:00", 9 * 3600},
        {"BBS HOURS START", " 9:00", 9 * 3600},
        {"BBS HOURS START", "     :  ", noTime},
        {"JOIN ZUVAN", "  TRUE", 1},
        {"JOIN ZUVAN", "\tFALSE ", 0},
    };
    for (const Value& v : values) {
        const ReadResult read = parseApplicationFile(fullFileWith(v.label, v.value));
        ASSERT_TRUE(read.opened) << v.label << " '" << v.value << "': " << read.error;
        const ApplicationRecord& r = read.opened->application;
        EXPECT_EQ(std::string(v.label) == "JOIN ZUVAN" ? r.joinZuvan : r.bbsHoursStart, v.hours)
            << v.label << " '" << v.value << "'";
    }

    const std::vector<std::string> lines = removalFileLines(typedRemoval(), "12/21/93");
    std::vector<std::string> tabbed = lines;
    tabbed[1] += "\t";
    tabbed[4] += " \t ";
    tabbed[8] += "\t\t";
    std::string noLastEnd = joined(lines);
    noLastEnd.resize(noLastEnd.size() - 2);
    for (const std::string& bytes : {joined(tabbed), joined(lines) + "\x1a",
                                     joined(lines, "\n") + "\x1a", noLastEnd + "\x1a"}) {
        const ReadResult read = parseApplicationFile(bytes);
        ASSERT_TRUE(read.opened) << read.error;
        EXPECT_EQ(read.opened->removal.fidonetAddress.str(), typed("1:234/567", 14));
        EXPECT_EQ(read.opened->removal.currentHub.str(), typed("1:234/1", 14));
    }

    // Everything else stays refused as before.
    const std::pair<std::string, std::string> refused[] = {
        {fullFileWith("BBS HOURS START", "9:00"), "line 13: expected a time hh:mm or '  :  '"},
        {fullFileWith("BBS HOURS START", "  25:00"), "line 13: expected a time hh:mm or '  :  '"},
        {fullFileWith("BBS HOURS START", "  09:00:00"),
         "line 13: expected a time hh:mm or '  :  '"},
        {fullFileWith("JOIN ZUVAN", "  TRUE X"), "line 20: expected TRUE or FALSE"},
        {joined(lines) + "\x1a\x1a", "expected 9 or 21 lines, not 10"},
        {joined(lines) + "\x1a\r\n", "expected 9 or 21 lines, not 10"},
    };
    for (const auto& [bytes, error] : refused)
        EXPECT_EQ(errorText(parseApplicationFile(bytes)), error);
}

TEST_F(ReaderTest, FilesThatCannotBeUsedAreRefusedWithTheLineAndWhatWasExpected) {
    const std::vector<std::string> removal = removalFileLines(typedRemoval(), "12/21/93");
    auto removalWith = [&](std::size_t index, const std::string& line) {
        std::vector<std::string> lines = removal;
        lines[index] = line;
        return joined(lines);
    };
    const std::string tooLongName(31, 'A');
    struct Case {
        std::string bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "expected 9 or 21 lines, not 0"},
        {joined({removal.begin(), removal.begin() + 4}) + "\r\n" +
             joined({removal.begin() + 4, removal.end()}),
         "expected 9 or 21 lines, not 10"},
        {joined({removal.begin(), removal.end() - 1}), "expected 9 or 21 lines, not 8"},
        {removalWith(0, "12/21/93"), "line 1: expected the label ': APPLICATION DATE'"},
        {removalWith(1, padRight("REMOVE", 35) + ": STATUS"),
         "line 2: expected the label ': APP STATUS'"},
        {removalWith(4, padRight("1:234/567", 35) + ": FIDONET ADDRES"),
         "line 5: expected the label ': FIDONET ADDRESS'"},
        {removalWith(8, padRight("", 35) + ": CURRENT HUB"),
         "line 9: expected the label ': HUB ADDRESS'"},
        {removalWith(2, padRight(tooLongName, 35) + ": BBS NAME"),
         "line 3: expected at most 30 characters"},
        {removalWith(2, tooLongName + "AAAAAAAAAAAA: BBS NAME"),
         "line 3: expected at most 30 characters"},
        {removalWith(8, padRight("1234567890123", 35) + ": HUB ADDRESS"),
         "line 9: expected at most 12 characters"},
        {fullFileWith("BBS HOURS START", "25:00"), "line 13: expected a time hh:mm or '  :  '"},
        {fullFileWith("BBS HOURS END", "12.30"), "line 14: expected a time hh:mm or '  :  '"},
        {fullFileWith("FILE REQUEST HOURS END", "12:30:00"),
         "line 16: expected a time hh:mm or '  :  '"},
        {fullFileWith("JOIN TIRVO", "YES"), "line 19: expected TRUE or FALSE"},
        {fullFileWith("MAXIMUM BAUD RATE", "123456789"), "line 12: expected at most 8 characters"},
        // A file that is not an application file at all.
        {std::string("\x89PNG\r\n\x1a\n", 8), "expected 9 or 21 lines, not 2"},
    };
    for (const Case& c : cases) {
        const ReadResult read = parseApplicationFile(c.bytes);
        EXPECT_FALSE(read.opened) << c.error;
        EXPECT_EQ(errorText(read), c.error);
    }
}

// Every value refused is told, in line order; the forms are refused with the
// first, or with a line without its label before any value.
TEST_F(ReaderTest, EveryValueRefusedIsToldAndTheFirstRefusesTheFile) {
    std::vector<std::string> lines =
        applicationFileLines(typedApplication(), ApplicationKind::Update, "12/21/93");
    auto withValue = [](std::vector<std::string> l, std::size_t number, const std::string& value) {
        l[number - 1] = padRight(value, 35) + l[number - 1].substr(35);
        return l;
    };
    struct Case {
        std::vector<std::string> lines;
        std::string error;
        std::vector<std::pair<std::size_t, std::string>> refused;
    };
    const std::vector<std::string> twoRefused =
        withValue(withValue(lines, 19, "MAYBE"), 13, "99:99");
    std::vector<std::string> noLabel = withValue(twoRefused, 3, std::string(31, 'A'));
    noLabel[15] = "06:00";  // line 16 without its label: 17 on are not known
    const Case cases[] = {
        {twoRefused,
         "line 13: expected a time hh:mm or '  :  '",
         {{13, "expected a time hh:mm or '  :  '"}, {19, "expected TRUE or FALSE"}}},
        {noLabel,
         "line 16: expected the label ': FILE REQUEST HOURS END'",
         {{3, "expected at most 30 characters"}, {13, "expected a time hh:mm or '  :  '"}}},
        {lines, "", {}},
    };
    for (const Case& c : cases) {
        const ReadResult read = parseApplicationFile(joined(c.lines));
        EXPECT_EQ(read.opened.has_value(), c.error.empty()) << c.error;
        EXPECT_EQ(errorText(read), c.error);
        std::vector<std::pair<std::size_t, std::string>> refused;
        for (const RefusedValue& r : read.refusedValues) refused.emplace_back(r.line, r.what);
        EXPECT_EQ(refused, c.refused) << c.error;
    }
}

TEST_F(ReaderTest, FilesThatCannotBeReadAreRefusedInTheSystemsWords) {
    std::string pattern = (fs::temp_directory_path() / "brelta-reader-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    EXPECT_EQ(readApplicationFile((dir / "old.zvn").string()).error, "No such file or directory");
    EXPECT_EQ(readApplicationFile(dir.string()).error, "Is a directory");
    {
        std::ofstream big(dir / "big.zvn", std::ios::binary);
        big << std::string(std::size_t{100} * 1024, '\n');
    }
    EXPECT_EQ(readApplicationFile((dir / "big.zvn").string()).error,
              "too large for an application file");
    {
        std::ofstream good(dir / "good.zvn", std::ios::binary);
        good << joined(removalFileLines(typedRemoval(), "12/21/93"));
    }
    EXPECT_TRUE(readApplicationFile((dir / "good.zvn").string()).opened);
    fs::remove_all(dir);
}

// Whatever a form can hold is written out, as a draft is when the link
// drops, and must read back: a refused character, a half-typed phone number,
// an odd list choice, any time. A draft the reader refused would lose the
// user's work. Each text field's contents are made as typing would make them
// (the picture's literals in place, the case rules applied, but refused
// characters kept, since a draft stores the field unchecked) or, for the
// list fields, an item as a list leaves it.
class AnythingTyped {
  public:
    explicit AnythingTyped(unsigned seed) : random_(seed) {}

    template <class Record>
    void fill(Record& record, const applicationfile::FileLine<Record>& line) {
        using applicationfile::ValueKind;
        if (line.kind == ValueKind::Time) {
            record.*line.time = pick(4) == 0 ? noTime : static_cast<std::int32_t>(pick(86400));
        } else if (line.kind == ValueKind::Flag) {
            record.*line.flag = static_cast<std::uint8_t>(pick(2));
        } else {
            line.text(record).assign(text(line.label, line.picture));
        }
    }

  private:
    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
    char anyChar() {
        static const std::string common = " -:/.,'&#ABCXYZabcxyz0123456789";
        switch (pick(4)) {
            case 0: {
                // Code page 437 too. A control character (typed after
                // Ctrl-P) is left out: the file holds it as a blank, so a
                // leading one reads back one place to the left.
                const unsigned c = 32 + pick(223);
                return static_cast<char>(c < 127 ? c : c + 1);
            }
            default:
                return common[pick(static_cast<unsigned>(common.size()))];
        }
    }
    std::string text(std::string_view label, const char* picture) {
        const unsigned shape = pick(8);
        if (shape == 0) return {};  // never stored
        // A list stores its item plain.
        static const std::vector<std::pair<std::string_view, std::vector<const char*>>> lists = {
            {"STATE", {"XX Outside USA", "DC Dist of Columbia", "WV West Virginia"}},
            {"MAXIMUM BAUD RATE", {"2400", "14400D", "16800H"}},
            {"MAILER SOFTWARE", {"FRONTDOOR", "INTERMAIL", "OTHER"}},
        };
        for (const auto& [listLabel, items] : lists)
            if (shape == 1 && label == listLabel)
                return items[pick(static_cast<unsigned>(items.size()))];
        ApplicationRecord scratch{};
        auto field = makeStringField(picture, static_cast<std::uint8_t>(std::strlen(picture)), ' ',
                                     0, scratch.bbsName);
        const EditMask mask = buildEditMask(*field);
        std::string out = picture;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!mask[i + 1]) continue;
            auto ch = static_cast<std::uint8_t>(pick(3) == 0 ? ' ' : anyChar());
            const auto previous = static_cast<std::uint8_t>(i > 0 ? out[i - 1] : ' ');
            checkPictureChar(static_cast<std::uint8_t>(picture[i]), ch, previous, true);
            out[i] = static_cast<char>(ch);
        }
        return out;
    }

    std::mt19937 random_;
};

TEST_F(ReaderTest, EveryDraftAFormCanHoldReadsBackToTheSameLines) {
    using namespace applicationfile;
    for (unsigned seed = 0; seed < 3000; ++seed) {
        AnythingTyped typing(seed);
        ApplicationRecord application;
        initApplicationRecord(application);
        for (const auto& line : applicationLines()) typing.fill(application, line);
        RemovalRecord removal;
        clearRemovalRecord(removal);
        for (const auto& line : removalLines()) typing.fill(removal, line);

        const std::vector<std::string> full =
            applicationFileLines(application, ApplicationKind::Update, "12/24/26");
        const ReadResult readFull = parseApplicationFile(joined(full));
        ASSERT_TRUE(readFull.opened) << "seed " << seed << ": " << readFull.error << "\n"
                                     << joined(full, "\n");
        EXPECT_EQ(fromThird(applicationFileLines(readFull.opened->application,
                                                 ApplicationKind::Update, "12/24/26")),
                  fromThird(full))
            << "seed " << seed;

        const std::vector<std::string> removalFile = removalFileLines(removal, "12/24/26");
        const ReadResult readShort = parseApplicationFile(joined(removalFile));
        ASSERT_TRUE(readShort.opened) << "seed " << seed << ": " << readShort.error << "\n"
                                      << joined(removalFile, "\n");
        EXPECT_EQ(fromThird(removalFileLines(readShort.opened->removal, "12/24/26")),
                  fromThird(removalFile))
            << "seed " << seed;
    }
}

}  // namespace
