/*
 * Feeds takeCursorReports strings of terminal input and checks the columns it returns, in order,
 * and the bytes it leaves in the string.
 */
#include "screen/cursor_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CursorReport, TakesWholeReportsAndLeavesTheRest) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> columns;
        std::string left;
    } cases[] = {
        {"one", "\033[1;4R", {4}, ""},
        {"two in order", "\033[1;4R\033[12;2R", {4, 2}, ""},
        {"keys around", "a\033[1;4R\033[Ab", {4}, "a\033[Ab"},
        {"cut off at the end", "\033[1;4R\033[1;", {4}, "\033[1;"},
        {"no column", "\033[1R", {}, "\033[1R"},
        {"other final byte", "\033[1;5~", {}, "\033[1;5~"},
        {"Esc Esc before one", "\033\033[3;7R", {7}, "\033"},
        {"too many digits", "\033[1;1234567R", {}, "\033[1;1234567R"},
    };
    // Not const, because the call cuts the reports out of c.bytes: Esc[1;4R Esc[12;2R gives 4 and
    // 2 and leaves an empty string.
    for (Case& c : cases) {
        EXPECT_EQ(takeCursorReports(c.bytes), c.columns) << c.name;
        EXPECT_EQ(c.bytes, c.left) << c.name;
    }
}

}  // namespace
