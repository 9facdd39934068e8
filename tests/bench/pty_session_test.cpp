/*
 * Runs small shell commands through PtySession and checks the byte counts, screen text and exit
 * status it reports, then checks the text and key helpers on fixed strings. The session tests
 * first wait for a marker with readScreen, which sets `found`, may then send keys and read the
 * answer, and end with finish, which yields the exit status.
 */
#include "pty_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "keys.h"

namespace bench {
namespace {

const Millis quiet{100};
const Millis limit{5000};

TEST(PtySession, CountsEveryByteOfTheFirstScreenAsTheTerminalGetsThem) {
    // The doubled backslash hands printf a backslash and an n, which it turns into the line feed
    // itself.
    PtySession s({"printf", "hello world\\n"}, {});
    bool found = false;
    const Burst b = s.readScreen("hello world", quiet, limit, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(b.bytes, 13u);  // the terminal turns the line feed into CR LF
    const ExitInfo e = s.finish({}, quiet, limit);
    EXPECT_FALSE(e.killed);
    EXPECT_TRUE(WIFEXITED(e.status) && WEXITSTATUS(e.status) == 0);
    EXPECT_GT(e.maxRssKiB, 0);
}

TEST(PtySession, RunsInAnEightyByTwentyFiveTerminalWithTheGivenEnvironment) {
    setenv("BENCH_REMOVED", "present", 1);
    // The form `${NAME-unset}` without a colon gives "unset" only when the variable is absent; one
    // set but empty would print nothing. So an entry "NAME=" has to remove the variable.
    PtySession s({"sh", "-c", "stty size; echo \"$TERM:${BENCH_REMOVED-unset}\""},
                 {"TERM=xterm-256color", "BENCH_REMOVED="});
    bool found = false;
    s.readScreen("unset", quiet, limit, found);
    EXPECT_TRUE(found);
    EXPECT_NE(s.output().find("25 80\r\n"), std::string::npos);
    EXPECT_NE(s.output().find("xterm-256color:unset"), std::string::npos);
    s.finish({}, quiet, limit);
}

TEST(PtySession, MeasuresEachKeyByTheBytesThatAnswerIt) {
    PtySession s({"sh", "-c", "echo READY; read line; echo \"got $line\""}, {});
    bool found = false;
    s.readScreen("READY", quiet, limit, found);
    ASSERT_TRUE(found);
    s.send("x");
    // The echo is read before Enter is sent, or its byte would be counted in the answer below.
    EXPECT_EQ(s.readBurst(quiet, limit).bytes, 1u);  // the terminal's echo
    s.send("\r");
    const Burst answer = s.readScreen("got x", quiet, limit, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(answer.bytes, 2u + 7u);  // echoed CR LF, then "got x" CR LF
    s.finish({}, quiet, limit);
}

TEST(PtySession, ReportsAProgramThatEndsOrHangsWithoutItsScreen) {
    {
        PtySession s({"true"}, {});
        // Starts true, so the check below shows that readScreen clears it.
        bool found = true;
        const Burst b = s.readScreen("never", quiet, limit, found);
        EXPECT_FALSE(found);
        EXPECT_TRUE(b.exited);
    }
    {
        PtySession s({"no-such-program-for-the-bench"}, {});
        bool found = true;
        s.readScreen("never", quiet, limit, found);
        EXPECT_FALSE(found);
        EXPECT_NE(s.output().find("cannot start"), std::string::npos);
    }
    PtySession s({"sleep", "30"}, {});
    // sleep does not act on the "q" and outlasts the 100 ms limit, so it ends by a signal.
    const ExitInfo e = s.finish({"q"}, Millis(10), Millis(100));
    EXPECT_TRUE(e.killed);
    EXPECT_TRUE(WIFSIGNALED(e.status));
}

TEST(VisibleText, LeavesOutEscapeSequencesSoMarkersSplitByAttributesAreFound) {
    const struct {
        const char* output;
        const char* text;
    } cases[] = {
        {"\x1b[1;31mAPP\x1b[0m SELECTION", "APP SELECTION"},
        {"\x1b]0;title\a\x1b(0lqk\x1b(Bok", "lqkok"},
        {"\x1b[?1049h\x1b[?1h\x1b=HUB\x1b[5;12HADDRESS", "HUBADDRESS"},
        {"a\r\nb\x1b", "a\nb"},
    };
    // In the last case both the carriage return and the unfinished escape at the end are dropped.
    for (const auto& c : cases) EXPECT_EQ(visibleText(c.output), c.text) << c.output;
}

TEST(Keys, CursorKeysFollowTheModeTheProgramChose) {
    EXPECT_EQ(keyBytes("down", false), "\x1b[B");
    EXPECT_EQ(keyBytes("down", true), "\x1bOB");
    EXPECT_EQ(keyBytes("enter", true), "\r");
    EXPECT_EQ(keyBytes("q", true), "q");
    EXPECT_FALSE(applicationCursorKeys("plain"));
    EXPECT_TRUE(applicationCursorKeys("\x1b[?1h\x1b="));
    // The later switch wins: on, then off, counts as off.
    EXPECT_FALSE(applicationCursorKeys("\x1b[?1h then \x1b[?1l"));
}

}  // namespace
}  // namespace bench
