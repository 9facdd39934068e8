/*
 * Checks the wording and wrapping of the notice for a small terminal, and the bytes the screen
 * writer makes of it. Fixed sizes pin the exact lines, and a sweep over sizes checks that nothing
 * essential is lost. The last test feeds the lines to a ScreenWriter and compares its output.
 */
#include "screen/too_small_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_writer.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TooSmallNotice, LinesForSizes) {
    struct Case {
        int rows, cols;
        Lines lines;
    };
    // A line leaves at least one column free: the full text has 58 characters, so it fits 59
    // columns but is split at 58. Where the rows run out, a shorter wording takes over, as at 3 x
    // 20.
    const Case cases[] = {
        {24, 80, {"Brelta needs a terminal of at least 80 x 25 (Ctrl-C quits)"}},
        {25, 59, {"Brelta needs a terminal of at least 80 x 25 (Ctrl-C quits)"}},
        {25, 58, {"Brelta needs a terminal of at least 80 x 25", "(Ctrl-C quits)"}},
        {10, 44, {"Brelta needs a terminal of at least 80 x 25", "(Ctrl-C quits)"}},
        {10, 40, {"Brelta needs a terminal of at least", "80 x 25 (Ctrl-C quits)"}},
        {5, 20, {"Brelta needs a", "terminal of at", "least 80 x 25", "(Ctrl-C quits)"}},
        {3, 20, {"Brelta needs", "80 x 25", "(Ctrl-C quits)"}},
        {2, 20, {"Needs 80 x 25,", "Ctrl-C quits"}},
        {1, 20, {"80x25; Ctrl-C quits"}},
        {2, 10, {"80x25;", "Ctrl-C"}},  // as far as the cells allow
        {1, 5, {"80x2"}},
        {0, 20, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooSmallNoticeLines(c.rows, c.cols), c.lines) << c.rows << " x " << c.cols;
}

TEST(TooSmallNotice, DownTo20x5ItSaysTheSizeAndTheWayOut) {
    for (int rows = 5; rows <= 25; ++rows) {
        for (int cols = 20; cols <= 80; ++cols) {
            const Lines lines = tooSmallNoticeLines(rows, cols);
            std::string said;
            for (const std::string& l : lines) {
                EXPECT_LT(l.size(), static_cast<std::size_t>(cols)) << rows << " x " << cols;
                // Joined with blanks, a phrase broken across two lines is still found.
                said += (said.empty() ? "" : " ") + l;
            }
            EXPECT_LE(lines.size(), static_cast<std::size_t>(rows)) << rows << " x " << cols;
            EXPECT_NE(said.find("80 x 25"), std::string::npos) << rows << " x " << cols;
            EXPECT_NE(said.find("(Ctrl-C quits)"), std::string::npos) << rows << " x " << cols;
        }
    }
}

TEST(TooSmallNotice, TheWriterCentresEveryLine) {
    ScreenWriter w;
    w.resize(5, 20);
    std::string out;
    w.notice(tooSmallNoticeLines(5, 20), out);
    // The colours come before the erase, so that a terminal erasing with the current background
    // fills the screen with them.
    const std::string cleared = "\033(B\033[m\033[37;40m\033[H\033[2J";
    // Lines of 14 characters in 20 columns start at (20 - 14) / 2 + 1 = 4; the one of 13 rounds
    // down to the same column.
    EXPECT_EQ(out, cleared +
                       "\033[1;4HBrelta needs a\033[2;4Hterminal of at\033[3;4Hleast 80 x 25" +
                       "\033[4;4H(Ctrl-C quits)\033[?25l");

    // The middle row for one line; a line on the last row stops short of its last cell.
    TerminalTraits scrolls;
    scrolls.lastCellScrolls = true;
    w = ScreenWriter(scrolls);
    w.resize(1, 10);
    out.clear();
    // Ten characters would fill the only row, so the 9 is dropped.
    w.notice(Lines{"0123456789"}, out);
    EXPECT_NE(out.find("\033[H012345678\033[?25l"), std::string::npos) << out;
}

}  // namespace
