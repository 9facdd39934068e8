#include "app/application_check.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/application_file.h"
#include "app/application_file_lines.h"
#include "app/application_file_reader.h"
#include "file_text.h"
#include "text/strings.h"

namespace {

using Lines = std::vector<std::string>;

RemovalRecord tigerDenLeaving() {
    RemovalRecord r;
    clearRemovalRecord(r);
    r.bbsName = typed("THE TIGER DEN", 32);
    r.sysopName = typed("JOHN SMITH", 27);
    r.fidonetAddress = typed("1:234/567.8", 14);
    r.systemPassword = typed("SECRET", 10);
    return r;
}

Lines fullLines() {
    return applicationFileLines(tigerDen(), ApplicationKind::Update, "12/21/93");
}
Lines removalLinesOf() {
    return removalFileLines(tigerDenLeaving(), "12/21/93");
}

// `lines` with the value of line `number` (from 1) replaced byte for byte, its label kept.
Lines with(Lines lines, std::size_t number, const std::string& value) {
    std::string& line = lines[number - 1];
    line = padRight(value, applicationfile::valueWidth) + line.substr(applicationfile::valueWidth);
    return lines;
}

Lines replaced(Lines lines, std::size_t number, const std::string& line) {
    lines[number - 1] = line;
    return lines;
}

CheckResult check(const std::string& name, const std::string& bytes) {
    return checkApplication(name, parseApplicationFile(bytes));
}

// Every file the program writes is ok, under the name it is saved as.
TEST(Check, WhatTheProgramWritesIsOkUnderItsOwnName) {
    struct Case {
        std::string bytes, name, line;
    };
    const ApplicationRecord full = tigerDen();
    const Case cases[] = {
        {joined(applicationFileLines(full, ApplicationKind::New, "12/21/93")), "T2631200.ZVN",
         "T2631200.ZVN: ok (new application, THE TIGER DEN, 1:234/567)"},
        {joined(fullLines()), "T2631200.ZVN",
         "T2631200.ZVN: ok (update application, THE TIGER DEN, 1:234/567)"},
        {joined(removalLinesOf()), "T2631252.ZVN",
         "T2631252.ZVN: ok (removal application, THE TIGER DEN, 1:234/567.8)"},
        // As a mail gateway may pass it on: CR CR LF.
        {joined(fullLines(), "\r\r\n"), "T2631200.ZVN",
         "T2631200.ZVN: ok (update application, THE TIGER DEN, 1:234/567)"},
    };
    for (const Case& c : cases) {
        const CheckResult result = check(c.name, c.bytes);
        EXPECT_TRUE(result.ok) << c.line;
        EXPECT_EQ(result.lines, Lines{c.line});
    }
    EXPECT_EQ(applicationFileName(full), "T2631200.ZVN");
    EXPECT_EQ(removalFileName(tigerDenLeaving()), "T2631252.ZVN");
}

// The name is compared by its last part; another name is said, not counted
// against the file.
TEST(Check, AFileUnderAnotherNameIsOkAndNamedByItsValues) {
    const std::string ok = ": ok (update application, THE TIGER DEN, 1:234/567)";
    const std::string named = " (named T2631200.ZVN by its values)";
    struct Case {
        std::string name, line;
    };
    const Case cases[] = {
        {"mail/in/T2631200.ZVN", "mail/in/T2631200.ZVN" + ok},
        {"/T2631200.ZVN", "/T2631200.ZVN" + ok},
        {"-", "-" + ok},  // standard input has no name to compare
        {"t2631200.zvn", "t2631200.zvn" + ok + named},
        {"T2631200.ZVN.draft", "T2631200.ZVN.draft" + ok + named},
        {"T2631200.ZVN/", "T2631200.ZVN/" + ok + named},
        {"a\033[2Jb.ZVN", "a\\033[2Jb.ZVN" + ok + named},
    };
    for (const Case& c : cases) {
        const CheckResult result = check(c.name, joined(fullLines()));
        EXPECT_TRUE(result.ok) << c.name;
        EXPECT_EQ(result.lines, Lines{c.line});
    }
}

// One line per problem, in line order, with the line it is on.
TEST(Check, EachProblemIsALineOfItsOwn) {
    const std::string badAddress =
        "expected a FidoNet address zone:net/node or zone:net/node.point, not ";
    struct Case {
        std::string bytes;
        Lines lines;  // without "F.ZVN:"
    };
    const Lines full = fullLines();
    const Lines removal = removalLinesOf();
    const std::vector<Case> cases = {
        // The date: mm/dd/yy and a real day, in either century.
        {joined(with(full, 1, "13/01/93")), {"1: expected a date mm/dd/yy, not '13/01/93'"}},
        {joined(with(full, 1, "02/29/93")), {"1: expected a date mm/dd/yy, not '02/29/93'"}},
        {joined(with(full, 1, "02/29/00")), {}},
        {joined(with(full, 1, "12/21/1993")), {"1: expected a date mm/dd/yy, not '12/21/1993'"}},
        {joined(with(full, 1, "2/3/93")), {"1: expected a date mm/dd/yy, not '2/3/93'"}},
        {joined(with(full, 1, "12-21-93")), {"1: expected a date mm/dd/yy, not '12-21-93'"}},
        {joined(with(full, 1, "  /  /  ")), {"1: expected a date mm/dd/yy, not '/  /'"}},
        {joined(with(full, 1, "")), {"1: expected a date mm/dd/yy"}},
        // The status: one of three, exactly, and the one of the file's length.
        {joined(with(full, 2, "ADDED")),
         {"2: expected the status ADD, UPDATE or REMOVE, not 'ADDED'"}},
        {joined(with(full, 2, "update")),
         {"2: expected the status ADD, UPDATE or REMOVE, not 'update'"}},
        {joined(with(full, 2, "")), {"2: expected the status ADD, UPDATE or REMOVE"}},
        {joined(with(full, 2, "REMOVE")),
         {"2: the status REMOVE is for a file of 9 lines, not 21"}},
        {joined(with(removal, 2, "ADD")), {"2: the status ADD is for a file of 21 lines, not 9"}},
        {joined(with(removal, 2, "UPDATE")),
         {"2: the status UPDATE is for a file of 21 lines, not 9"}},
        // The four values every application needs, on the file's own lines.
        {joined(with(full, 3, "")), {"3: BBS NAME is empty: every application needs it"}},
        {joined(with(full, 4, "  ")), {"4: SYSOP NAME is empty: every application needs it"}},
        {joined(with(full, 5, "")), {"5: FIDONET ADDRESS is empty: every application needs it"}},
        {joined(with(full, 18, "")), {"18: SYSTEM PASSWORD is empty: every application needs it"}},
        {joined(with(removal, 8, "")), {"8: SYSTEM PASSWORD is empty: every application needs it"}},
        // The address: digits, ':', '/', and an optional '.point'.
        {joined(with(full, 5, "21:1/0.32767")), {}},
        {joined(with(full, 5, "1/234")), {"5: " + badAddress + "'1/234'"}},
        {joined(with(full, 5, "1:234")), {"5: " + badAddress + "'1:234'"}},
        {joined(with(full, 5, "1:234/")), {"5: " + badAddress + "'1:234/'"}},
        {joined(with(full, 5, ":234/5")), {"5: " + badAddress + "':234/5'"}},
        {joined(with(full, 5, "1:2A/5")), {"5: " + badAddress + "'1:2A/5'"}},
        {joined(with(full, 5, "1:234/5.")), {"5: " + badAddress + "'1:234/5.'"}},
        {joined(with(full, 5, "1:234/5.6.7")), {"5: " + badAddress + "'1:234/5.6.7'"}},
        {joined(with(full, 5, "1/2:3")), {"5: " + badAddress + "'1/2:3'"}},
        {joined(with(full, 5, "1: 234/5")), {"5: " + badAddress + "'1: 234/5'"}},
        // Several at once, in line order.
        {joined(with(with(with(full, 18, ""), 2, "NEW"), 1, "")),
         {"1: expected a date mm/dd/yy", "2: expected the status ADD, UPDATE or REMOVE, not 'NEW'",
          "18: SYSTEM PASSWORD is empty: every application needs it"}},
        // The reader's own fault with its line, and every other problem beside
        // it, before and after it: a value it refuses stops no other check.
        {joined(with(with(full, 13, "25:00"), 2, "ADDED")),
         {"2: expected the status ADD, UPDATE or REMOVE, not 'ADDED'",
          "13: expected a time hh:mm or '  :  ', not '25:00'"}},
        {joined(with(with(with(with(full, 3, ""), 5, "1:234"), 13, "25:00"), 18, "")),
         {"3: BBS NAME is empty: every application needs it", "5: " + badAddress + "'1:234'",
          "13: expected a time hh:mm or '  :  ', not '25:00'",
          "18: SYSTEM PASSWORD is empty: every application needs it"}},
        {joined(with(with(full, 3, std::string(31, 'A')), 5, "")),
         {"3: expected at most 30 characters, not '" + std::string(31, 'A') + "'",
          "5: FIDONET ADDRESS is empty: every application needs it"}},
        // Every value the reader refuses, each on its line.
        {joined(with(with(with(full, 20, "MAYBE"), 13, "99:99"), 16, "  7:65")),
         {"13: expected a time hh:mm or '  :  ', not '99:99'",
          "16: expected a time hh:mm or '  :  ', not '7:65'",
          "20: expected TRUE or FALSE, not 'MAYBE'"}},
        {joined(with(with(removal, 3, std::string(31, 'A')), 9, "1234567890123")),
         {"3: expected at most 30 characters, not '" + std::string(31, 'A') + "'",
          "9: expected at most 12 characters, not '1234567890123'"}},
        // The refused value is told once, by the reader's message.
        {joined(with(full, 5, "1:234/567@fidonet")),
         {"5: expected at most 12 characters, not '1:234/567@fidonet'"}},
        // The password is never quoted.
        {joined(with(full, 18, "SECRET123")), {"18: expected at most 8 characters"}},
        {joined(with(removal, 8, "SE\033CRET")), {"8: expected no control byte"}},
        // A missing label ends what is known: the lines before it are checked.
        {joined(replaced(with(full, 3, ""), 13, "08:30")),
         {"3: BBS NAME is empty: every application needs it",
          "13: expected the label ': BBS HOURS START'"}},
        {joined(replaced(with(full, 12, "123456789"), 13, "08:30")),
         {"12: expected at most 8 characters, not '123456789'",
          "13: expected the label ': BBS HOURS START'"}},
        {joined(replaced(with(full, 1, "13/13/13"), 2, "ADD: STATUS")),
         {"2: expected the label ': APP STATUS'"}},
        // Tabs pad a value as blanks do, on every line.
        {joined(replaced(replaced(replaced(full, 1, "12/21/93\t: APPLICATION DATE"), 2,
                                  "\tUPDATE\t: APP STATUS"),
                         5, "1:234/567\t\t: FIDONET ADDRESS")),
         {}},
    };
    for (const Case& c : cases) {
        Lines expected;
        for (const std::string& l : c.lines) expected.push_back("F.ZVN:" + l);
        const CheckResult result = check("F.ZVN", c.bytes);
        EXPECT_EQ(result.ok, expected.empty()) << c.bytes;
        if (!expected.empty()) {
            EXPECT_EQ(result.lines, expected) << c.bytes;
        }
    }
}

// What a coordinator cannot enter into the list, though the reader takes it:
// a control byte, which the program never writes (a file holding one was
// altered on its way), a phone number with letters or digits missing, an
// address of another shape or with a number out of the nodelist's range.
TEST(Check, WhatCannotBeListedIsAProblemOnItsLine) {
    const std::string badAddress =
        "expected a FidoNet address zone:net/node or zone:net/node.point, not ";
    const std::string badPhone = "expected a phone number ###-###-#### or none, not ";
    struct Case {
        std::string bytes;
        Lines lines;  // without "F.ZVN:"
    };
    const Lines full = fullLines();
    const Lines removal = removalLinesOf();
    const std::vector<Case> cases = {
        // A control byte anywhere inside a value; blanks and tabs around it are padding.
        {joined(with(full, 3, "THE\033[2J DEN")),
         {"3: expected no control byte, not 'THE\\033[2J DEN'"}},
        {joined(with(full, 4, "\001JOHN\x7fSMITH")),
         {"4: expected no control byte, not '\\001JOHN\\177SMITH'"}},
        {joined(with(full, 8, "CHICAGO\r")), {"8: expected no control byte, not 'CHICAGO\\015'"}},
        {joined(with(full, 19, "TRUE\x1a")), {"19: expected no control byte, not 'TRUE\\032'"}},
        {joined(with(removal, 9, "1:234/1\f")),
         {"9: expected no control byte, not '1:234/1\\014'"}},
        {joined(with(full, 4, "\t JOHN SMITH\t")), {}},
        // Phone numbers: every digit, or none (never typed, or typed and erased).
        {joined(with(full, 6, "312-555-ABCD")), {"6: " + badPhone + "'312-555-ABCD'"}},
        {joined(with(full, 7, "312-555")), {"7: " + badPhone + "'312-555'"}},
        {joined(with(removal, 6, "800-555-121")), {"6: " + badPhone + "'800-555-121'"}},
        {joined(with(full, 6, "-555-1212")), {"6: " + badPhone + "'-555-1212'"}},
        // Every digit, but not the picture's dashes between them.
        {joined(with(full, 6, "312 555 1212")), {"6: " + badPhone + "'312 555 1212'"}},
        {joined(with(removal, 7, "312x555x1212")), {"7: " + badPhone + "'312x555x1212'"}},
        {joined(with(full, 6, "312-555-1212")), {}},
        {joined(with(full, 7, "3125551212")), {}},
        {joined(with(full, 6, "-   -")), {}},
        {joined(with(removal, 7, "   -   -    ")), {}},
        {joined(with(full, 7, "")), {}},
        // HUB ADDRESS, and CURRENT HUB in a removal, when there is one.
        {joined(with(full, 21, "GARBAGE!!")), {"21: " + badAddress + "'GARBAGE!!'"}},
        {joined(with(removal, 9, "1:234")), {"9: " + badAddress + "'1:234'"}},
        {joined(with(full, 21, "")), {}},
        {joined(with(removal, 9, "")), {}},
        // Zone and net from 1, node and point from 0, each to 32767.
        {joined(with(full, 5, "0:0/0")),
         {"5: in the address '0:0/0', zone 0 is not in 1 to 32767"}},
        {joined(with(full, 5, "1:0/5")), {"5: in the address '1:0/5', net 0 is not in 1 to 32767"}},
        {joined(with(full, 21, "1:234/32768")),
         {"21: in the address '1:234/32768', node 32768 is not in 0 to 32767"}},
        {joined(with(removal, 5, "1:2/3.40000")),
         {"5: in the address '1:2/3.40000', point 40000 is not in 0 to 32767"}},
        {joined(with(removal, 9, "32768:1/1")),
         {"9: in the address '32768:1/1', zone 32768 is not in 1 to 32767"}},
        {joined(with(full, 5, "32767:1/0")), {}},
        {joined(with(removal, 9, "1:32767/0.0")), {}},
        // All of them at once, each on its line.
        {joined(with(with(with(with(full, 3, "TIGER\033"), 6, "312-555-ABCD"), 21, "GARBAGE!!"), 5,
                     "0:234/567")),
         {"3: expected no control byte, not 'TIGER\\033'",
          "5: in the address '0:234/567', zone 0 is not in 1 to 32767",
          "6: " + badPhone + "'312-555-ABCD'", "21: " + badAddress + "'GARBAGE!!'"}},
    };
    for (const Case& c : cases) {
        Lines expected;
        for (const std::string& l : c.lines) expected.push_back("F.ZVN:" + l);
        const CheckResult result = check("F.ZVN", c.bytes);
        EXPECT_EQ(result.ok, expected.empty()) << c.bytes;
        if (!expected.empty()) {
            EXPECT_EQ(result.lines, expected) << c.bytes;
        }
    }
}

// Values are shown as the form shows them, and never as bytes a terminal obeys.
TEST(Check, ValuesInTheLinesAreShownVisibly) {
    struct Case {
        std::string bytes, line;
    };
    const Lines full = fullLines();
    const Case cases[] = {
        {joined(with(full, 2, "ADD\033]0;owned\007")),
         "F.ZVN:2: expected the status ADD, UPDATE or REMOVE, not 'ADD\\033]0;owned\\007'"},
        {joined(with(full, 1, "12/21/93\x9b")),
         "F.ZVN:1: expected a date mm/dd/yy, not '12/21/93\xc2\xa2'"},  // code page 437 ¢
        {joined(with(full, 5, "1:2\x82/3")),
         "F.ZVN:5: expected a FidoNet address zone:net/node or zone:net/node.point, not "
         "'1:2\xc3\xa9/3'"},  // é
        // The ok line shows the file's own values, as they stand.
        {joined(with(full, 3, "Caf\x90")),
         "F.ZVN: ok (update application, Caf\xc3\x89, 1:234/567) (named C1261200.ZVN by its "
         "values)"},
    };
    for (const Case& c : cases) EXPECT_EQ(check("F.ZVN", c.bytes).lines, Lines{c.line});
}

// What the reader cannot take at all is one line for the whole file.
TEST(Check, AFileThatIsNoApplicationIsOneLine) {
    struct Case {
        ReadResult read;
        std::string line;
    };
    const Lines full = fullLines();
    Lines wrapped = full;
    wrapped.insert(wrapped.begin() + 3, "    : SYSOP NAME");  // a gateway's re-wrap
    std::string crOnly;  // line ends lost on the way but the CRs
    for (const std::string& l : full) crOnly += l + "\r";
    Case cases[] = {
        {parseApplicationFile("hello\nworld\n"), "F.ZVN: expected 9 or 21 lines, not 2"},
        {parseApplicationFile(joined(wrapped)), "F.ZVN: expected 9 or 21 lines, not 22"},
        {parseApplicationFile(crOnly), "F.ZVN: expected 9 or 21 lines, not 1"},
        {readApplicationFile("/nonexistent/F.ZVN"), "F.ZVN: No such file or directory"},
    };
    for (const Case& c : cases) {
        const CheckResult result = checkApplication("F.ZVN", c.read);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.lines, Lines{c.line});
    }
    // A name that is empty is still seen.
    EXPECT_EQ(checkApplication("", readApplicationFile("")).lines,
              Lines{"'': No such file or directory"});
}

}  // namespace
