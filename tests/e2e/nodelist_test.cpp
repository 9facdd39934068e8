// `brelta --nodelist FILE...` on a coordinator's mail folder, without a
// terminal: the nodelist lines on standard output, the problems on standard
// error, and every line one a nodelist compiler takes.

#include <string>
#include <vector>

#include "app/nodelist_compiler_rules.h"
#include "coordinator_run.h"

namespace {

using namespace forme2e;

// Runs the `--nodelist` command on small application files and compares its lines, messages and
// exit status with literal text. A test writes its files into the fixture's directory, calls
// nodelist, which puts the option before the arguments and hands over to run, then inspects the
// Outcome. The applications derive from lastYearLines, so a change to those values changes the
// expected text too.
class NodelistE2e : public CoordinatorRun {
  protected:
    Outcome nodelist(const std::vector<std::string>& args, const std::string& input = "/dev/null",
                     const std::string& output = "") {
        std::vector<std::string> all{"--nodelist"};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, input, output);
    }
};

using Lines = std::vector<std::pair<std::string, std::string>>;

// `number` counts from 1, as the messages do, and must not exceed the line count: with(lines, 3,
// ...) sets lines[2], and a complaint about it reads `comma.ZVN:3:`. The list comes by value, so
// lastYearLines stays as it was.
Lines with(Lines lines, std::size_t number, const std::string& value) {
    lines[number - 1].first = value;
    return lines;
}

TEST_F(NodelistE2e, AMailFolderGivesTheLinesOfWhatCanBeListed) {
    Lines tigerDen = lastYearLines;
    for (const auto& [number, value] :
         std::vector<std::pair<std::size_t, std::string>>{{2, "ADD"},
                                                          {3, "THE TIGER DEN"},
                                                          {4, "JOHN SMITH"},
                                                          {5, "1:234/567"},
                                                          {6, "312-555-1212"},
                                                          {8, "CHICAGO"},
                                                          {10, "IL Illinois"},
                                                          {12, "14400V"},
                                                          {13, "00:00"},
                                                          {14, "23:59"},
                                                          {15, "00:00"},
                                                          {16, "23:59"},
                                                          {21, "1:234/1"}})
        tigerDen = with(tigerDen, number, value);
    write("T2631200.ZVN", fileOf(tigerDen));
    write("S3611634.ZVN", fileOf(lastYearLines));
    write("comma.ZVN", fileOf(with(lastYearLines, 3, "STARPORT, INC")));
    write("point.ZVN", fileOf(with(lastYearLines, 5, "1:105/42.1")));
    write("germany.ZVN", fileOf(with(lastYearLines, 11, "GERMANY")));
    write("damaged.ZVN", fileOf(with(with(lastYearLines, 2, "ADDED"), 12, "FAST")));
    Lines leaving(lastYearLines.begin(), lastYearLines.begin() + 7);
    leaving[1].first = "REMOVE";
    leaving.push_back(lastYearLines[17]);
    leaving.push_back(lastYearLines[20]);
    write("leaving", fileOf(leaving));

    // `-` reads standard input, here the removal in `leaving`. Accepted files come out in argument
    // order, the refused ones between them skipped.
    const Outcome run = nodelist({"T2631200.ZVN", "comma.ZVN", "S3611634.ZVN", "point.ZVN",
                                  "germany.ZVN", "damaged.ZVN", "missing.ZVN", "--", "-"},
                                 (dir / "leaving").string());
    // In the first entry 14400V becomes 9600 with V32B, and hours of 00:00 to 23:59 give CM. Last
    // year's plain 14400 leaves the modulation open and its hours are shorter, so that entry gets
    // neither flag and its `;` line says why.
    EXPECT_EQ(run.out,
              "; 1:234/567 ADD T2631200.ZVN: BINKLEY: X flag depends on its version\r\n"
              ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B\r\n"
              "; 1:105/42 UPDATE S3611634.ZVN: 14400: V32B or H14; not CM: BBS 08:30-none, "
              "file requests 01:00-06:00; BINKLEY: X flag depends on its version\r\n"
              ",42,STARPORT,PORTLAND_OR,JANE_DOE,1-503-555-1111,9600\r\n"
              "; 1:105/42 REMOVE -: delete node 42 (STARPORT, JANE_DOE) from net 105\r\n");
    EXPECT_EQ(nodelistrules::outputRefusal(run.out), "");
    // damaged.ZVN appears twice: checking goes on after a bad line, so one run reports both
    // mistakes.
    EXPECT_EQ(run.err,
              "comma.ZVN:3: BBS NAME 'STARPORT, INC' holds a comma, which would split the "
              "nodelist's field\n"
              "point.ZVN:5: 1:105/42.1 is a point: points are listed in a pointlist, not in the "
              "nodelist\n"
              "germany.ZVN:11: COUNTRY 'GERMANY': its calling code is not known (the phone is "
              "listed for USA and CANADA only)\n"
              "damaged.ZVN:2: expected the status ADD, UPDATE or REMOVE, not 'ADDED'\n"
              "damaged.ZVN:12: expected a MAXIMUM BAUD RATE of its list, such as 14400V, not "
              "'FAST'\n"
              "missing.ZVN: No such file or directory\n");
    EXPECT_EQ(run.status, 1);
}

TEST_F(NodelistE2e, ExitStatus) {
    write("S3611634.ZVN", fileOf(lastYearLines));
    Outcome run = nodelist({"S3611634.ZVN"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Remarks on speed and hours are `;` lines on standard output, so they neither count as
    // problems nor change the status.
    EXPECT_EQ(run.err, "");

    // Usage errors: nothing on standard output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--"}, {"-x", "S3611634.ZVN"}, {"S3611634.ZVN", "--help"}}) {
        run = nodelist(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }

    // Lines that cannot be written are no success.
    run = nodelist({"S3611634.ZVN"}, "/dev/null", "/dev/full");
    // Given an output path, run leaves `out` empty, so only the status and `err` tell of the
    // failure.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "brelta: cannot write the nodelist lines: No space left on device\n");
}

}  // namespace
