/*
 * Checks the CP437 tables in both directions, byte by byte and through UTF-8 strings, including
 * input that has no byte.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp437, GlyphsOfControlAndGraphicBytes) {
    const struct {
        std::uint8_t byte;
        char32_t glyph;
    } cases[] = {
        {0x04, U'♦'}, {0x07, U'•'}, {0x18, U'↑'}, {0x19, U'↓'},      {0x41, U'A'},
        {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x90, U'É'}, {0xB0, U'░'},      {0xB2, U'▓'},
        {0xCD, U'═'}, {0xD5, U'╒'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
    EXPECT_EQ(cp437ToUnicode(0), U' ');  // a NUL cell shows as a blank
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    std::string all;
    // Byte 0 is left out: it shows as a blank, the glyph that 0x20 already has, and could not come
    // back as itself.
    for (int b = 1; b < 256; ++b) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(glyph).second) << b;
        EXPECT_EQ(unicodeToCp437(glyph), b) << b;
        all += static_cast<char>(b);
    }
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(all)), all);
}

TEST(Cp437, Utf8WithoutAByteBecomesQuestionMarks) {
    EXPECT_EQ(utf8ToCp437("T\xE2\x82\xAC.ZVN"), "T?.ZVN");  // the euro sign has no byte
    // The bracket after the broken lead byte survives, while the two bytes cut short give one
    // question mark each.
    EXPECT_EQ(utf8ToCp437("a\xC3(b\xE2\x82"), "a?(b??");    // malformed and cut short
    EXPECT_EQ(unicodeToCp437(U'€'), -1);
}
