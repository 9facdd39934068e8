/*
 * Checks the padding, centring, trimming and case-mapping helpers against exact bytes. The tests
 * share no state, so their order doesn't matter. Trimming runs each input through five functions
 * from one table, while case mapping compares all 256 codes with tables built inside the test.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <string>

TEST(Strings, PadRightFillsToWidthAndNeverTruncates) {
    EXPECT_EQ(padRight("REMOVE", 35), "REMOVE" + std::string(29, ' '));
    const std::string forty(40, 'x');
    EXPECT_EQ(padRight(forty, 35), forty);
    EXPECT_EQ(padRightWith("AB", '*', 5), "AB***");
    EXPECT_EQ(padRight("", 0), "");
}

// The cap outranks the no-truncation rule: 300 bytes padded to width 10 are already wide enough,
// yet come back cut to 255.
TEST(Strings, ResultsAreCappedAt255Bytes) {
    EXPECT_EQ(charString('x', 300).size(), 255u);
    EXPECT_EQ(padRight(std::string(300, 'a'), 10).size(), 255u);
    EXPECT_EQ(padRight("a", 400).size(), 255u);
    EXPECT_EQ(centre("a", 400).size(), 255u);
}

// A zero or negative count gives an empty string.
TEST(Strings, CharString) {
    EXPECT_EQ(charString('-', 0), "");
    EXPECT_EQ(charString('-', 3), "---");
    EXPECT_EQ(charString('-', -2), "");
}

// Each trim removes its own codes from its own ends, and nothing else.
TEST(Strings, EachTrimRemovesWhatItsNameSays) {
    struct Case {
        std::string in, blankLikeStart, blankLikeEnd, blankLike, blanks, blanksAndTabs;
    };
    // Blank-like covers control codes as well as the blank, but 0x7F and 0x80 stay. Rows holding
    // NULs pass an explicit length, since a plain literal would end at the first one.
    const Case cases[] = {
        {"\t\x01 AB \x05", "AB \x05", "\t\x01 AB", "AB", "\t\x01 AB \x05", "\x01 AB \x05"},
        {"   ", "", "", "", "", ""},
        {"", "", "", "", "", ""},
        {"\x80 A ", "\x80 A ", "\x80 A", "\x80 A", "\x80 A", "\x80 A"},
        {std::string("\0\0X", 3), "X", std::string("\0\0X", 3), "X", std::string("\0\0X", 3),
         std::string("\0\0X", 3)},
        {"  \tA  ", "A  ", "  \tA", "A", "\tA", "A"},
        {"\t\x1b[2J \t", "[2J \t", "\t\x1b[2J", "[2J", "\t\x1b[2J \t", "\x1b[2J"},
        {"A\x7f", "A\x7f", "A\x7f", "A\x7f", "A\x7f", "A\x7f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimBlankLikeStart(c.in), c.blankLikeStart) << c.in;
        EXPECT_EQ(trimBlankLikeEnd(c.in), c.blankLikeEnd) << c.in;
        EXPECT_EQ(trimBlankLike(c.in), c.blankLike) << c.in;
        EXPECT_EQ(trimBlanks(c.in), c.blanks) << c.in;
        EXPECT_EQ(trimBlanksAndTabs(c.in), c.blanksAndTabs) << c.in;
    }
}

// "ABC" in 8 leaves 5 to fill: 2 go left and 3 right. Text wider than the field comes back whole.
TEST(Strings, CentreGivesTheOddFillToTheRight) {
    EXPECT_EQ(centre("ABC", 8), "  ABC   ");
    EXPECT_EQ(centre("ABCD", 8), "  ABCD  ");
    EXPECT_EQ(centreWith("AB", '=', 5), "=AB==");
    EXPECT_EQ(centre("ABCDEFGH", 4), "ABCDEFGH");
    EXPECT_EQ(centre("", 3), "   ");
}

TEST(Strings, CaseMappingFollowsTheCodePage437Tables) {
    // The two directions are not inverses: 130 goes up to 69 ('E'), which goes down to 'e', while
    // 144 goes down to 130.
    const int upperPairs[][2] = {
        {129, 154}, {130, 69},  {131, 65}, {132, 142}, {133, 65}, {134, 143}, {135, 128},
        {136, 69},  {137, 69},  {138, 69}, {139, 73},  {140, 73}, {141, 73},  {145, 146},
        {147, 79},  {148, 153}, {149, 79}, {150, 85},  {151, 85}, {152, 89},  {160, 65},
        {161, 73},  {162, 79},  {163, 85}, {164, 165},
    };
    const int lowerPairs[][2] = {{128, 135}, {142, 132}, {143, 134}, {144, 130},
                                 {146, 145}, {153, 148}, {154, 129}, {165, 164}};
    int upper[256], lower[256];
    // Starting from identity means every code not listed must map to itself.
    for (int c = 0; c < 256; ++c) upper[c] = lower[c] = c;
    for (int c = 'a'; c <= 'z'; ++c) upper[c] = c - 32;
    for (int c = 'A'; c <= 'Z'; ++c) lower[c] = c + 32;
    for (const auto& p : upperPairs) upper[p[0]] = p[1];
    for (const auto& p : lowerPairs) lower[p[0]] = p[1];
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(upperCaseChar(static_cast<std::uint8_t>(c)), upper[c]) << "code " << c;
        EXPECT_EQ(lowerCaseChar(static_cast<std::uint8_t>(c)), lower[c]) << "code " << c;
    }
}
