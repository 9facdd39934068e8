/*
 * Takes an application or removal from record to nodelist line and compares the exact text at the
 * end. The program's own writer turns a record into file lines, withValue() changes one of them,
 * and listed() joins, parses and converts the lot into either an entry with a comment or a list of
 * problems. Since listed() also holds what comes out against the rules in nodelistrules, each test
 * that goes through it checks those too. The last tests compare the baud table with the manual's
 * and try the modem flag names.
 */
#include "app/nodelist_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/application_file.h"
#include "app/application_file_lines.h"
#include "app/application_file_reader.h"
#include "app/choice_items.h"
#include "app/nodelist_mapping.h"
#include "file_text.h"
#include "nodelist_compiler_rules.h"
#include "text/date_time.h"
#include "text/strings.h"

namespace {

using Lines = std::vector<std::string>;

// The system of tigerDen() seen from a removal, with the same address, names and hub, so both
// kinds can be checked against the same expected texts. The record is cleared before the fields
// are set, or the clearing would wipe them.
RemovalRecord tigerDenLeaving() {
    RemovalRecord r;
    clearRemovalRecord(r);
    r.bbsName = typed("THE TIGER DEN", 32);
    r.sysopName = typed("JOHN SMITH", 27);
    r.fidonetAddress = typed("1:234/567", 14);
    r.systemPassword = typed("SECRET", 10);
    r.currentHub = typed("1:234/1", 14);
    return r;
}

// The lines come from the program's writer, 21 of them, so the line numbers in the tests below
// follow its order: 3 BBS name, 4 sysop, 5 address, 6 phone, 8 city, 10 state, 11 country, 12 baud
// rate, 13 to 16 hours, 17 mailer, 21 hub.
Lines fullLines(const ApplicationRecord& r = tigerDen()) {
    return applicationFileLines(r, ApplicationKind::New, "12/21/93");
}
Lines removalLinesOf() {
    return removalFileLines(tigerDenLeaving(), "12/21/93");
}

// `lines` with the value of line `number` (from 1) replaced byte for byte, its label kept.
Lines withValue(Lines lines, std::size_t number, const std::string& value) {
    // The number must be from 1 to the count of lines: it is used as an index with no check.
    std::string& line = lines[number - 1];
    // The value is padded to the full width so that the label after it stays in its column; a
    // shorter value would shift the label into the value's place.
    line = padRight(value, applicationfile::valueWidth) + line.substr(applicationfile::valueWidth);
    return lines;
}

// The result for the file, every line it gives checked as a compiler checks it.
NodelistResult listed(const Lines& lines, const std::string& name = "T2631200.ZVN") {
    // Goes through the text of a file, not the record, so the values have passed the reader as
    // they would from a mailed file.
    NodelistResult result = nodelistEntryOf(name, parseApplicationFile(joined(lines)));
    // An entry and problems exclude each other: a file with even one problem gives no entry, and
    // one without an entry must say why.
    EXPECT_EQ(result.entry.has_value(), result.problems.empty());
    if (result.entry) {
        EXPECT_EQ(nodelistrules::refusal(result.comment), "") << result.comment;
        const std::string data = dataLine(*result.entry);
        // A removal's data line is empty, which refusal() would turn down as "fewer than 7
        // fields", so it is left out here. Its comment has been checked above like the others.
        if (result.entry->kind != ApplicationKind::Removal) {
            EXPECT_EQ(nodelistrules::refusal(data), "") << data;
        }
    }
    return result;
}

std::string dataOf(const Lines& lines) {
    const NodelistResult result = listed(lines);
    // The text in brackets equals no expected line, so a file refused by mistake fails the
    // comparison instead of reading an empty entry.
    return result.entry ? dataLine(*result.entry) : "(not listed)";
}

// tigerDen() sets neither hours nor country, so the CM flag and the leading "1-" of the phone rest
// on what initApplicationRecord() puts there. A change of those defaults shows up here first.
TEST(NodelistLine, TheExampleGivesItsLineExactly) {
    const NodelistResult result = listed(fullLines());
    ASSERT_TRUE(result.entry);
    // The line opens with a comma because an ordinary node has an empty keyword field. Of the
    // address 1:234/567 it carries the node number alone; 14400V becomes speed 9600 with the flag
    // V32B, and city and state share one field.
    EXPECT_EQ(dataLine(*result.entry),
              ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B");
    EXPECT_EQ(result.comment,
              "; 1:234/567 ADD T2631200.ZVN: BINKLEY: X flag depends on "
              "its version");
    const NodelistEntry& entry = *result.entry;
    EXPECT_EQ(entry.kind, ApplicationKind::New);
    EXPECT_EQ(addressText(entry.address), "1:234/567");
    // The hub appears in neither the data line nor the comment, so the entry is the one place to
    // see it.
    ASSERT_TRUE(entry.hub);
    EXPECT_EQ(addressText(*entry.hub), "1:234/1");
    EXPECT_EQ(entry.flags, (std::vector<std::string>{"CM", "V32B"}));
    EXPECT_TRUE(entry.wholeDay);
    EXPECT_TRUE(entry.speaksForModemFlags);

    // An update is the same line; only the comment says which it is.
    const NodelistResult update =
        listed(applicationFileLines(tigerDen(), ApplicationKind::Update, "12/21/93"));
    ASSERT_TRUE(update.entry);
    EXPECT_EQ(dataLine(*update.entry), dataLine(entry));
    // The 29 characters are 12 for "; 1:234/567 ", 7 for "UPDATE " and the first 10 of the file
    // name, enough to show the word that differs from ADD.
    EXPECT_EQ(update.comment.substr(0, 29), "; 1:234/567 UPDATE T2631200.Z");
}

// The table of the baud items, row by row, as the manual gives it.
TEST(NodelistLine, EachBaudItemGivesItsSpeedFlagsAndChoice) {
    // One item of the baud list with what must come of it. Flags and choice exclude each other in
    // these rows: an item either settles its modem flags or leaves a question to the coordinator,
    // and plain 2400 does neither.
    struct Row {
        std::string item, speed;
        std::vector<std::string> flags;
        std::string choice;  // the comment's phrase, or empty
    };
    // The speeds stop at 9600 even for 16800 items, as nodelistrules takes no higher one; what is
    // faster is told by the flags. 14400D, for example, gives 9600 with V32B and H14.
    const std::vector<Row> rows = {
        {"2400", "2400", {}, ""},
        {"2400V", "2400", {}, "2400V: V42B?"},
        {"9600", "9600", {}, "9600: V32, HST, H96 or PEP"},
        {"9600V", "9600", {"V32"}, ""},
        {"9600H", "9600", {"HST"}, ""},
        {"14400", "9600", {}, "14400: V32B or H14"},
        {"14400V", "9600", {"V32B"}, ""},
        {"14400H", "9600", {"H14"}, ""},
        {"14400D", "9600", {"V32B", "H14"}, ""},
        {"16800", "9600", {}, "16800: H16 or ZYX"},
        {"16800H", "9600", {"H16"}, ""},
        {"16800D", "9600", {"V32B", "H16"}, ""},
    };
    // One row for each item of the list, in its order.
    ASSERT_EQ(baudMappings().size(), choiceitems::baudItems.size());
    // Both sizes are asserted before the loop, because one index runs through all three tables and
    // a shorter one would be read past its end.
    ASSERT_EQ(rows.size(), choiceitems::baudItems.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Keeps the mapping in step with the list by position, so an item added or moved in one
        // table alone is caught here.
        EXPECT_EQ(baudMappings()[i].item, choiceitems::baudItems[i]);
        ApplicationRecord r = tigerDen();
        r.maxBaudRate = typed(row.item, 10);
        const NodelistResult result = listed(fullLines(r));
        ASSERT_TRUE(result.entry) << row.item;
        const NodelistEntry& entry = *result.entry;
        // CM comes first because the record's hours are the whole day; the modem flags follow in
        // the row's order.
        std::vector<std::string> flags{"CM"};
        flags.insert(flags.end(), row.flags.begin(), row.flags.end());
        EXPECT_EQ(entry.speed, row.speed) << row.item;
        EXPECT_EQ(entry.flags, flags) << row.item;
        // CM does not count here: an entry for "9600" has that flag and still leaves the modem
        // flags open.
        EXPECT_EQ(entry.speaksForModemFlags, !row.flags.empty()) << row.item;
        for (const std::string& flag : row.flags) EXPECT_TRUE(isModemFlag(flag)) << flag;
        // The order is fixed, since it is the order of the phrases in the comment: the question
        // about the speed comes before the one about the mailer.
        std::vector<std::string> left;
        if (!row.choice.empty()) left.push_back(row.choice);
        left.emplace_back("BINKLEY: X flag depends on its version");
        EXPECT_EQ(entry.leftToCoordinator, left) << row.item;
        std::string line =
            ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212," + row.speed + ",CM";
        for (const std::string& flag : row.flags) line += "," + flag;
        EXPECT_EQ(dataLine(entry), line);
    }
}

// CM only when both ranges are the whole day; otherwise the comment gives them.
TEST(NodelistLine, HoursThatAreNotTheWholeDayDropCm) {
    struct Case {
        std::size_t line;
        std::string value, phrase;  // empty phrase: still CM
    };
    const std::string day = "BBS 00:00-23:59, file requests 00:00-23:59";
    // The first two cases write the values that already stand there and keep CM. One minute less
    // at either end loses it. A time left blank, with or without its colon, is shown as "none"; it
    // drops CM too but is no problem, so the system is still listed.
    const Case cases[] = {
        {13, "00:00", ""},
        {16, "23:59", ""},
        {13, "00:01", "not CM: BBS 00:01-23:59, file requests 00:00-23:59"},
        {14, "23:58", "not CM: BBS 00:00-23:58, file requests 00:00-23:59"},
        {15, "02:00", "not CM: BBS 00:00-23:59, file requests 02:00-23:59"},
        {16, "06:00", "not CM: BBS 00:00-23:59, file requests 00:00-06:00"},
        {14, "  :  ", "not CM: BBS 00:00-none, file requests 00:00-23:59"},
        {13, "", "not CM: BBS none-23:59, file requests 00:00-23:59"},
    };
    for (const Case& c : cases) {
        const NodelistResult result = listed(withValue(fullLines(), c.line, c.value));
        ASSERT_TRUE(result.entry) << c.value;
        const NodelistEntry& entry = *result.entry;
        EXPECT_EQ(entry.wholeDay, c.phrase.empty()) << c.value;
        if (c.phrase.empty()) {
            EXPECT_EQ(entry.flags, (std::vector<std::string>{"CM", "V32B"}));
            continue;
        }
        // Losing CM leaves the modem flag alone, and the hours' phrase goes before the mailer's.
        EXPECT_EQ(entry.flags, std::vector<std::string>{"V32B"}) << c.value;
        EXPECT_EQ(entry.leftToCoordinator,
                  (std::vector<std::string>{c.phrase, "BINKLEY: X flag depends on its version"}));
        EXPECT_EQ(dataLine(entry),
                  ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,V32B");
    }
}

// How each value becomes its field: trimmed, blanks as '_', the state's letters.
TEST(NodelistLine, ValuesBecomeFields) {
    // A line's new value and the whole data line it must give, so a change that leaks into a
    // neighbouring field fails as well.
    struct Case {
        std::size_t line;
        std::string value, data;
    };
    // Blanks at the ends go, but each one inside becomes its own '_': three blanks give
    // "THE___TIGER_DEN". Small letters come out as capitals. "XX Outside USA" adds no state to the
    // city, and CANADA gives the same "1-" before the phone as the default country.
    const Case cases[] = {
        {3, "  THE   TIGER DEN ",
         ",567,THE___TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
        {3, "the tiger den",
         ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
        {4, "J. Q. PUBLIC",
         ",567,THE_TIGER_DEN,CHICAGO_IL,J._Q._PUBLIC,1-312-555-1212,9600,CM,V32B"},
        {8, "NEW YORK", ",567,THE_TIGER_DEN,NEW_YORK_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
        {10, "XX Outside USA", ",567,THE_TIGER_DEN,CHICAGO,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
        {10, "WY Wyoming", ",567,THE_TIGER_DEN,CHICAGO_WY,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
        {11, "CANADA", ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
        {5, "2:5020/32767",
         ",32767,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
        {5, "1:234/1", ",1,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B"},
    };
    for (const Case& c : cases) EXPECT_EQ(dataOf(withValue(fullLines(), c.line, c.value)), c.data);

    // The longest values the form takes still make a line a compiler takes.
    ApplicationRecord r = tigerDen();
    // Each name fills its picture but for the blank at either end: 30 of 32, 25 of 27, 20 of 22.
    r.bbsName = typed(std::string(30, 'N'), 32);
    r.sysopName = typed(std::string(25, 'S'), 27);
    r.city = typed(std::string(20, 'C'), 22);
    r.fidonetAddress = typed("1:234/32767", 14);
    r.maxBaudRate = typed("16800D", 10);
    const NodelistResult result = listed(fullLines(r));
    ASSERT_TRUE(result.entry);
    // With a five-digit node and two modem flags the line comes to 119 characters, well under the
    // limit, so a data line needs no cutting as a comment does.
    EXPECT_LE(dataLine(*result.entry).size(), 157U);
}

// Every rule a value can break, on the value's own line; no entry then.
TEST(NodelistLine, AValueTheNodelistCannotTakeIsAProblemOnItsLine) {
    // The problem starts with its line number, so "F.ZVN:" and "5: ..." together make the usual
    // file:line: form.
    struct Case {
        std::size_t line;
        std::string value, problem;  // without "F.ZVN:"
    };
    // A byte outside 7 bits is told as a backslash and three octal digits, so the message itself
    // stays printable: 0x90 becomes \220 and 0x9A becomes \232.
    const Case cases[] = {
        // The address: a node of a net.
        {5, "1:234/567.8",
         "5: 1:234/567.8 is a point: points are listed in a pointlist, not in "
         "the nodelist"},
        {5, "1:234/0", "5: 1:234/0 is node 0: a host's line, which the coordinator writes by hand"},
        {5, "1:234/32768", "5: in the address '1:234/32768', node 32768 is not in 0 to 32767"},
        // The hub: empty or an address.
        {21, "1:234",
         "21: expected a FidoNet address zone:net/node or zone:net/node.point, not '1:234'"},
        {21, "1:0/1", "21: in the address '1:0/1', net 0 is not in 1 to 32767"},
        // The location.
        {8, "", "8: CITY is empty: the nodelist's location needs it"},
        {10, "ILLINOIS", "10: expected a STATE of its list, such as 'IL Illinois', not 'ILLINOIS'"},
        {10, "IL", "10: expected a STATE of its list, such as 'IL Illinois', not 'IL'"},
        {10, "", "10: STATE is empty: expected an item of its list"},
        // The phone: a number, and a country whose calling code is known.
        {6, "", "6: BBS PHONE NUMBER is empty: a node without one is the coordinator's to list"},
        {6, "-   -",
         "6: BBS PHONE NUMBER is empty: a node without one is the coordinator's to "
         "list"},
        {6, "312-555-12", "6: expected a phone number ###-###-#### or none, not '312-555-12'"},
        // Blanks where the dashes go would reach the phone field, which a compiler refuses.
        {6, "312 555 1212", "6: expected a phone number ###-###-#### or none, not '312 555 1212'"},
        {11, "GERMANY",
         "11: COUNTRY 'GERMANY': its calling code is not known (the phone is "
         "listed for USA and CANADA only)"},
        {11, "",
         "11: COUNTRY is empty: its calling code is not known (the phone is listed for "
         "USA and CANADA only)"},
        // The speed: an item of the list.
        {12, "19200", "12: expected a MAXIMUM BAUD RATE of its list, such as 14400V, not '19200'"},
        {12, "", "12: MAXIMUM BAUD RATE is empty: expected an item of its list"},
        // Characters: no comma, and printable 7-bit only, in any value of the line.
        {3, "TIGERS, INC",
         "3: BBS NAME 'TIGERS, INC' holds a comma, which would split the "
         "nodelist's field"},
        {4, "SMITH, JOHN",
         "4: SYSOP NAME 'SMITH, JOHN' holds a comma, which would split the "
         "nodelist's field"},
        {8, "CHICAGO,IL",
         "8: CITY 'CHICAGO,IL' holds a comma, which would split the "
         "nodelist's field"},
        {3, "CAF\x90",
         "3: BBS NAME 'CAF\\220' holds a byte outside 0x20 to 0x7E: the nodelist "
         "takes 7-bit characters only"},
        {8, "Z\x9aRICH",
         "8: CITY 'Z\\232RICH' holds a byte outside 0x20 to 0x7E: the nodelist "
         "takes 7-bit characters only"},
    };
    for (const Case& c : cases) {
        const NodelistResult result = listed(withValue(fullLines(), c.line, c.value), "F.ZVN");
        EXPECT_FALSE(result.entry) << c.value;
        // Compares the whole list, so a second message about the same value fails the test too.
        EXPECT_EQ(result.problems, Lines{"F.ZVN:" + c.problem}) << c.value;
    }

    // A control byte is no blank: it is never turned into '_' unseen.
    const Lines escaped = withValue(fullLines(), 3, "THE\033TIGER");
    const NodelistResult result = listed(escaped, "F.ZVN");
    EXPECT_FALSE(result.entry);
    // Must stop here when there are no problems, as back() on an empty vector is undefined.
    ASSERT_FALSE(result.problems.empty());
    EXPECT_EQ(result.problems.back().substr(0, 8), "F.ZVN:3:");
    // The check names it, and the nodelist, which takes no such byte either,
    // adds no second message on that line.
    EXPECT_EQ(result.problems, Lines{"F.ZVN:3: expected no control byte, not 'THE\\033TIGER'"});

    // Several problems: each on its line, in line order.
    const NodelistResult several = listed(
        withValue(withValue(withValue(fullLines(), 12, "FAST"), 11, "GERMANY"), 5, "1:234/5.6"),
        "F.ZVN");
    // The order is by number and not by text, in which "11" would come before "5". The checks
    // below compare one character more for the two-digit lines.
    ASSERT_EQ(several.problems.size(), 3U);
    EXPECT_EQ(several.problems[0].substr(0, 8), "F.ZVN:5:");
    EXPECT_EQ(several.problems[1].substr(0, 9), "F.ZVN:11:");
    EXPECT_EQ(several.problems[2].substr(0, 9), "F.ZVN:12:");
}

// The check's problems come first, and a line it names gets no second message.
TEST(NodelistLine, TheChecksProblemsComeFirst) {
    const NodelistResult result = listed(
        withValue(withValue(withValue(fullLines(), 1, "13/13/93"), 3, ""), 11, "GERMANY"), "F.ZVN");
    // GERMANY is a fine country for an application; it is refused here because the phone field
    // needs a calling code.
    EXPECT_EQ(result.problems,
              (Lines{"F.ZVN:1: expected a date mm/dd/yy, not '13/13/93'",
                     "F.ZVN:3: BBS NAME is empty: every application needs it",
                     "F.ZVN:11: COUNTRY 'GERMANY': its calling code is not known (the phone is "
                     "listed for USA and CANADA only)"}));

    // The address the check refuses is told once.
    const NodelistResult bad = listed(withValue(fullLines(), 5, "1:234"), "F.ZVN");
    EXPECT_EQ(bad.problems,
              Lines{"F.ZVN:5: expected a FidoNet address zone:net/node or zone:net/node.point, "
                    "not '1:234'"});

    // A file the reader refuses has the check's line alone.
    const NodelistResult refused = nodelistEntryOf("F.ZVN", parseApplicationFile("hello\r\n"));
    // The count of lines tells the kinds apart, 9 for a removal and 21 for an application. With
    // any other count there is no value to point at, so the message has no line number.
    EXPECT_EQ(refused.problems, Lines{"F.ZVN: expected 9 or 21 lines, not 1"});
    EXPECT_FALSE(refused.entry);
}

TEST(NodelistLine, ARemovalGivesACommentAndNoDataLine) {
    const NodelistResult result = listed(removalLinesOf(), "mail/in/X.ZVN");
    ASSERT_TRUE(result.entry) << ::testing::PrintToString(result.problems);
    // Only the last part of the path is shown. The net is spelled out because the coordinator
    // deletes the node by hand from that net's list.
    EXPECT_EQ(result.comment,
              "; 1:234/567 REMOVE X.ZVN: delete node 567 (THE_TIGER_DEN, JOHN_SMITH) from net "
              "234");
    const NodelistEntry& entry = *result.entry;
    EXPECT_EQ(entry.kind, ApplicationKind::Removal);
    EXPECT_EQ(dataLine(entry), "");
    // The names of a removed system are kept in removedName and removedSysop, and those for a data
    // line stay empty, so a removal cannot be taken for a system to list.
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(entry.sysop, "");
    EXPECT_EQ(entry.removedName, "THE_TIGER_DEN");
    EXPECT_EQ(entry.removedSysop, "JOHN_SMITH");
    EXPECT_TRUE(entry.flags.empty());
    EXPECT_FALSE(entry.speaksForModemFlags);
    ASSERT_TRUE(entry.hub);
    EXPECT_EQ(addressText(*entry.hub), "1:234/1");

    // No current hub is no hub; a point or node 0 is no node to delete.
    EXPECT_FALSE(listed(withValue(removalLinesOf(), 9, "")).entry->hub);
    // A removal's address passes the same test for a point as an application's, with the same
    // message.
    EXPECT_EQ(listed(withValue(removalLinesOf(), 5, "1:234/567.1"), "F.ZVN").problems,
              Lines{"F.ZVN:5: 1:234/567.1 is a point: points are listed in a pointlist, not in "
                    "the nodelist"});
    EXPECT_EQ(listed(withValue(removalLinesOf(), 9, "HUB 1"), "F.ZVN").problems,
              Lines{"F.ZVN:9: expected a FidoNet address zone:net/node or zone:net/node.point, not "
                    "'HUB 1'"});
    // Its names go only into a comment: a comma is fine, another byte shown 7-bit.
    const NodelistResult named =
        listed(withValue(withValue(removalLinesOf(), 3, "TIGERS, INC"), 4, "J\x8eRG"));
    // In an application the comma would be a problem, as it would split a field. The blank after
    // it still becomes '_', and the byte 0x8E is shown as \216.
    ASSERT_TRUE(named.entry);
    EXPECT_EQ(named.comment,
              "; 1:234/567 REMOVE T2631200.ZVN: delete node 567 (TIGERS,_INC, J\\216RG) from net "
              "234");
}

// Comment lines: the file's last path part, 7-bit, at most 157 characters.
TEST(NodelistLine, TheCommentNamesTheFileAndFits) {
    // Chosen to raise all three questions at once: a speed with several meanings, hours short of
    // the whole day and a mailer. They must come in that order, parted by "; ".
    ApplicationRecord r = tigerDen();
    r.maxBaudRate = typed("9600", 10);
    r.mailerSoftware = typed("FRONTDOOR", 11);
    r.bbsHoursStart = hmsToTime(8, 30, 0);
    r.fileRequestEnd = hmsToTime(6, 0, 0);
    const Lines lines = applicationFileLines(r, ApplicationKind::Update, "12/21/93");
    // This comment is 153 characters long, four short of the limit, so a few more letters in any
    // phrase would have it cut.
    EXPECT_EQ(listed(lines, "/var/mail/in/T2631200.ZVN").comment,
              "; 1:234/567 UPDATE T2631200.ZVN: 9600: V32, HST, H96 or PEP; not CM: BBS "
              "08:30-23:59, file requests 00:00-06:00; FRONTDOOR: X flag depends on its "
              "version");
    // A name without a slash is used as it stands, even "-".
    EXPECT_EQ(listed(lines, "-").comment.substr(0, 28), "; 1:234/567 UPDATE -: 9600: ");
    // Each escaped byte takes four characters, which the 40 compared here count in.
    EXPECT_EQ(listed(lines, "a\033b\x90.ZVN").comment.substr(0, 40),
              "; 1:234/567 UPDATE a\\033b\\220.ZVN: 9600:");

    // The name alone is 104 characters, which would make a comment of 245. It is cut to the first
    // 154 characters and "..." so that it is still a line a compiler takes.
    const std::string comment = listed(lines, std::string(100, 'L') + ".ZVN").comment;
    EXPECT_EQ(comment.size(), 157U);
    EXPECT_EQ(comment.substr(0, 21), "; 1:234/567 UPDATE LL");
    EXPECT_EQ(comment.substr(154), "...");

    // The mailer as written, listed or not, shown 7-bit.
    struct Case {
        std::string mailer, phrase;
    };
    // The mailer is put in capitals before it is shown: in code page 437 the small u-umlaut 0x81
    // becomes 0x9A, so the text reads \232 and not \201. An empty mailer is no problem, only
    // another phrase.
    const Case cases[] = {
        {"OTHER", "OTHER: X flag depends on its version"},
        {"MY\x81MAIL", "MY\\232MAIL: X flag depends on its version"},
        {"", "no mailer named: X flag not known"},
    };
    for (const Case& c : cases) {
        // With 14400V and the whole day there is nothing else to leave open, so the list holds the
        // mailer's phrase alone.
        const NodelistResult result = listed(withValue(fullLines(), 17, c.mailer));
        ASSERT_TRUE(result.entry) << c.mailer;
        EXPECT_EQ(result.entry->leftToCoordinator, Lines{c.phrase});
    }
}

// The manual's table is the program's, row by row.
TEST(NodelistLine, TheManualGivesTheTable) {
    // The path is a macro the build must define; the test fails at once when the file cannot be
    // opened.
    std::ifstream manual(BRELTA_MANUAL);
    ASSERT_TRUE(manual) << BRELTA_MANUAL;
    std::string line;
    // Skips to the table's heading with an empty body. If the heading is not found the loop ends
    // at the end of the file, and the next read fails the test.
    while (std::getline(manual, line) && line != "item|speed|modem flags|the comment says") {
    }
    ASSERT_TRUE(std::getline(manual, line));
    // The table is in tbl's form: "_" alone draws a rule under the heading.
    EXPECT_EQ(line, "_");
    for (const BaudMapping& row : baudMappings()) {
        std::string flags;
        for (const std::string_view flag : row.flags())
            flags += (flags.empty() ? "" : ",") + std::string(flag);
        ASSERT_TRUE(std::getline(manual, line));
        // Flags are joined by commas, with "none" where there are none, and an item with nothing
        // left open ends in a bare '|': 14400D gives "14400D|9600|V32B,H14|".
        EXPECT_EQ(line, std::string(row.item) + "|" + std::string(row.speed) + "|" +
                            (flags.empty() ? "none" : flags) + "|" +
                            std::string(row.leftToCoordinator));
    }
    ASSERT_TRUE(std::getline(manual, line));
    // The table's end must follow straight on, so a row the manual has beyond the program's is
    // caught as well.
    EXPECT_EQ(line, ".TE");
}

TEST(NodelistLine, ModemFlagsOfFts5001) {
    // Case does not matter: V32B, V32b and v32b all count.
    for (const char* flag :
         {"V22", "V29", "V32", "V32B", "V32b", "v32b", "V34", "V90C", "V90S", "V32T", "VFC",
          "HST", "H14", "H16", "X2C",  "X2S",  "ZYX",  "Z19", "H96",  "PEP",  "CSP"})
        EXPECT_TRUE(isModemFlag(flag)) << flag;
    // The whole text must match: a piece such as "V3", a letter too many or a blank at the end is
    // refused. CM is a flag but says nothing of the modem, and V42B is not counted either.
    for (const char* flag : {"", "CM", "V42B", "MNP", "XA", "V3", "V32BB", "HST ", "IBN", "#09"})
        EXPECT_FALSE(isModemFlag(flag)) << flag;
}

}  // namespace
