#include "text/visible_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(VisibleText, ControlsAndBrokenUtf8AreShownAsOctalEscapes) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"T2631200.ZVN", "T2631200.ZVN"},
        {"", ""},
        {"a\033]0;T\007b", "a\\033]0;T\\007b"},
        {"tab\there", "tab\\011here"},
        {std::string("nul\0x", 5), "nul\\000x"},
        {"del\x7f", "del\\177"},
        {"caf\xc3\xa9 \xe2\x94\x80", "caf\xc3\xa9 \xe2\x94\x80"},  // é and a box line pass
        {"c1 \xc2\x9b" "31m", "c1 \\302\\23331m"},                  // U+009B, a CSI
        {"raw \x9b", "raw \\233"},                                  // an 8-bit CSI
        {"cut \xe2\x94", "cut \\342\\224"},                         // a character cut short
        {"long \xc0\xaf", "long \\300\\257"},                       // an overlong '/'
        {"sur \xed\xa0\x80", "sur \\355\\240\\200"},                // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(visibleText(c.in), c.out) << c.out;
}
