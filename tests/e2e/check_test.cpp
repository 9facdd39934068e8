// `brelta --check FILE...` as a mail filter or cron runs it.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "coordinator_run.h"

namespace {

using namespace forme2e;

// Index 0 is the first line of the form, so an entry's index is one less than the line number in a
// message.
const auto& lastYear = lastYearLines;

class CheckE2e : public CoordinatorRun {
  protected:
    // With the default input, "-" reads an empty file and is reported as having 0 lines.
    Outcome check(const std::vector<std::string>& args, const std::string& input = "/dev/null",
                  const std::string& output = "", const std::string& terminal = "") {
        // The option goes first, so a "--" or "--version" in `args` is met after --check.
        std::vector<std::string> all{"--check"};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, input, output, terminal);
    }
};

// A coordinator's mail folder: what came in, good and bad, in the order named.
TEST_F(CheckE2e, AMailFolderGetsALineForEachFileOrEachProblem) {
    write("S3611634.ZVN", fileOf(lastYear));
    // The same form under another name: it still passes, and the result line adds the name its
    // values give.
    write("starport.zvn", fileOf(lastYear));
    auto damaged = lastYear;
    damaged[1].first = "ADDED";
    damaged[12].first = "8:30 AM";
    write("damaged.ZVN", fileOf(damaged));
    std::string crOnly = fileOf(lastYear);
    // Without line feeds the whole form counts as a single line, hence "not 1" below.
    std::erase(crOnly, '\n');
    write("mac.ZVN", crOnly);
    write("notes.txt", "Please find my application attached.\n");
    // The name holds a real escape byte, which starts the sequence that clears a screen. The
    // result must spell it as the four characters \033.
    write("\033[2J.ZVN", "");

    const Outcome run = check({"S3611634.ZVN", "starport.zvn", "damaged.ZVN", "mac.ZVN",
                               "notes.txt", "missing.ZVN", "\033[2J.ZVN", "-"});
    // Results keep the order of the arguments, and a missing file does not stop those after it.
    // Its message belongs to the results too, so standard error stays empty.
    EXPECT_EQ(run.out,
              "S3611634.ZVN: ok (update application, STARPORT, 1:105/42)\n"
              "starport.zvn: ok (update application, STARPORT, 1:105/42)"
              " (named S3611634.ZVN by its values)\n"
              "damaged.ZVN:2: expected the status ADD, UPDATE or REMOVE, not 'ADDED'\n"
              "damaged.ZVN:13: expected a time hh:mm or '  :  '\n"
              "mac.ZVN: expected 9 or 21 lines, not 1\n"
              "notes.txt: expected 9 or 21 lines, not 1\n"
              "missing.ZVN: No such file or directory\n"
              "\\033[2J.ZVN: expected 9 or 21 lines, not 0\n"
              "-: expected 9 or 21 lines, not 0\n");
    EXPECT_EQ(run.err, "");
    // One file with a problem is enough for status 1, though two others passed.
    EXPECT_EQ(run.status, 1);
}

TEST_F(CheckE2e, ExitStatusAndStandardInput) {
    write("S3611634.ZVN", fileOf(lastYear));
    // The short form has 9 lines: the first 7 of the full one, then those at indexes 17 and 20.
    auto removal = std::vector(lastYear.begin(), lastYear.begin() + 7);
    removal[1].first = "REMOVE";
    removal.push_back(lastYear[17]);
    removal.push_back(lastYear[20]);
    write("leaving", fileOf(removal));

    // After "--" a lone "-" still means standard input, fed here from the removal form.
    Outcome run = check({"--", "-", "S3611634.ZVN"}, (dir / "leaving").string());
    EXPECT_EQ(run.out,
              "-: ok (removal application, STARPORT, 1:105/42)\n"
              "S3611634.ZVN: ok (update application, STARPORT, 1:105/42)\n");
    EXPECT_EQ(run.status, 0);

    // Usage errors: nothing on standard output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--"}, {"S3611634.ZVN", "--version"}}) {
        run = check(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }

    // Results that cannot be written are no success.
    run = check({"S3611634.ZVN"}, "/dev/null", "/dev/full");
    // Writes to /dev/full fail for lack of space, so a good form ends with 2 here, not 0.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "brelta: cannot write the results: No space left on device\n");
}

// Where a terminal is at hand, the check still takes none: not a byte is
// sent to it, and its modes stay as they were.
TEST_F(CheckE2e, AControllingTerminalIsLeftAlone) {
    write("S3611634.ZVN", fileOf(lastYear));
    write("notes.txt", "hello\n");
    // O_NOCTTY keeps the new terminal from becoming the test's own controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    // The other side cannot be opened until it is unlocked, so this comes before the open below.
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    // The terminal's side stays open here, so its modes hold between the runs.
    const int held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(held, &before), 0);

    const Outcome run = check({"S3611634.ZVN", "notes.txt", "-"}, "/dev/null", "", terminal);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "S3611634.ZVN: ok (update application, STARPORT, 1:105/42)\n"
              "notes.txt: expected 9 or 21 lines, not 1\n"
              "-: expected 9 or 21 lines, not 0\n");
    EXPECT_EQ(run.err, "");

    termios after{};
    ASSERT_EQ(::tcgetattr(held, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    // With nothing to read, a blocking read would wait for ever while `held` is open.
    // Non-blocking, it returns -1 at once, whereas a byte sent by the check would make it return
    // 1.
    ASSERT_EQ(::fcntl(master, F_SETFL, O_NONBLOCK), 0);
    char byte = 0;
    EXPECT_EQ(::read(master, &byte, 1), -1) << "the check wrote to the terminal";
    ::close(held);
    ::close(master);
}

}  // namespace
