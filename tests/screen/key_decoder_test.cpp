#include "screen/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::string hex(std::string_view bytes) {
    std::string out;
    char buf[8];
    for (unsigned char c : bytes) {
        if (c >= 0x21 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            (void)std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

std::vector<Key> keysOf(const std::vector<KeyEvent>& events) {
    std::vector<Key> out;
    out.reserve(events.size());
    for (const KeyEvent& e : events) out.push_back(e.key);
    return out;
}

// Everything the bytes give, the held rest resolved by a timeout.
std::vector<Key> decode(std::string_view bytes, bool utf8 = true) {
    KeyDecoder d(utf8);
    std::vector<Key> out = keysOf(d.feed(bytes));
    for (Key k : keysOf(d.timeout())) out.push_back(k);
    return out;
}

struct Case {
    const char* bytes;
    std::vector<Key> keys;
};

void expectAll(const std::vector<Case>& cases, bool utf8 = true) {
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes, utf8), c.keys) << "bytes: " << hex(c.bytes);
    }
}

constexpr Key U = KeyDecoder::unboundKey;

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
    expectAll({
        {"\x1b[A", {keys::up}},    {"\x1bOA", {keys::up}},    {"\x1b[B", {keys::down}},
        {"\x1bOB", {keys::down}},  {"\x1b[C", {keys::right}}, {"\x1bOC", {keys::right}},
        {"\x1b[D", {keys::left}},  {"\x1bOD", {keys::left}},  {"\x1b[H", {keys::home}},
        {"\x1bOH", {keys::home}},  {"\x1b[1~", {keys::home}}, {"\x1b[7~", {keys::home}},
        {"\x1b[F", {keys::end}},   {"\x1bOF", {keys::end}},   {"\x1b[4~", {keys::end}},
        {"\x1b[8~", {keys::end}},  {"\x1b[5~", {keys::pgUp}}, {"\x1b[6~", {keys::pgDn}},
        {"\x1b[2~", {keys::ins}},  {"\x1b[3~", {keys::del}},  {"\x1b[Z", {keys::shiftTab}},
        {"\x1b[1;2A", {keys::up}}, {"\x1b[a", {keys::up}},    {"\x1b[3$", {keys::del}},
    });
}

TEST(KeyDecoder, FunctionKeys) {
    expectAll({
        {"\x1bOP", {keys::f1}},    {"\x1b[11~", {keys::f1}},  {"\x1b[[A", {keys::f1}},
        {"\x1bOQ", {keys::f2}},    {"\x1b[12~", {keys::f2}},  {"\x1bOR", {keys::f3}},
        {"\x1bOS", {keys::f4}},    {"\x1b[14~", {keys::f4}},  {"\x1b[15~", {keys::f5}},
        {"\x1b[[E", {keys::f5}},   {"\x1b[17~", {keys::f6}},  {"\x1b[18~", {keys::f7}},
        {"\x1b[19~", {keys::f8}},  {"\x1b[20~", {keys::f9}},  {"\x1b[21~", {keys::f10}},
        {"\x1b[23~", {keys::f11}}, {"\x1b[24~", {keys::f12}}, {"\x1b[1;5P", {0x5E00}},
        {"\x1b[21;2~", {0x5D00}},  {"\x1b[21;3~", {0x7100}},
    });
}

TEST(KeyDecoder, CtrlAndAltWithCursorKeysInXtermAndRxvtForms) {
    expectAll({
        {"\x1b[1;5D", {keys::ctrlLeft}},
        {"\x1b[1;5C", {keys::ctrlRight}},
        {"\x1b[1;5H", {keys::ctrlHome}},
        {"\x1b[1;5F", {keys::ctrlEnd}},
        {"\x1b[5;5~", {keys::ctrlPgUp}},
        {"\x1b[6;5~", {keys::ctrlPgDn}},
        {"\x1b[1;6D", {keys::ctrlLeft}},
        {"\x1b[1;5A", {0x8D00}},
        {"\x1bO5D", {keys::ctrlLeft}},
        {"\x1bOd", {keys::ctrlLeft}},
        {"\x1bOc", {keys::ctrlRight}},
        {"\x1b[7^", {keys::ctrlHome}},
        {"\x1b[8^", {keys::ctrlEnd}},
        {"\x1b[5^", {keys::ctrlPgUp}},
        {"\x1b[6^", {keys::ctrlPgDn}},
        {"\x1b[1;3A", {0x9800}},
        {"\x1b\x1b[A", {0x9800}},
        {"\x1b\x1bOD", {0x9B00}},
    });
}

TEST(KeyDecoder, ControlBytesAreRawKeys) {
    expectAll({
        {"\r", {keys::enter}},
        {"\n", {keys::ctrlEnter}},
        {"\x7f", {keys::backspace}},
        {"\b", {keys::ctrlBackspace}},
        {"\t", {keys::tab}},
        {"\x01", {keys::ctrl('A')}},
        {"\x03", {keys::ctrl('C')}},
        {"\x11", {keys::ctrl('Q')}},
        {"\x13", {keys::ctrl('S')}},
        {"\x1a", {keys::ctrl('Z')}},
        {"\x1c", {0x2B1C}},
    });
    // Ctrl-Space sends NUL; it must not read as Ctrl-Break (key 0).
    KeyDecoder d;
    EXPECT_EQ(keysOf(d.feed(std::string_view("\0", 1))), (std::vector<Key>{0x0300}));
}

TEST(KeyDecoder, PrintableCharactersCarryPcScanCodes) {
    expectAll({
        {"a", {0x1E61}},
        {"A", {0x1E41}},
        {" ", {keys::space}},
        {"+", {keys::plus}},
        {"-", {keys::minus}},
        {"1", {0x0231}},
        {"~", {0x297E}},
        {"ab", {0x1E61, 0x3062}},
    });
}

TEST(KeyDecoder, AltByEscPrefixAndByMetaBit) {
    expectAll({
        {"\x1bu", {keys::alt('U')}},
        {"\x1bU", {keys::alt('U')}},
        {"\x1b"
         "1",
         {keys::altDigit('1')}},
        {"\x1b"
         "0",
         {keys::altDigit('0')}},
        {"\xb1", {keys::altDigit('1')}},  // meta '1': a byte no UTF-8 character starts with
        {"\xe1", {keys::alt('A')}},       // meta 'a': a UTF-8 lead that nothing followed
        {"\x1b\r", {0x1C00}},             // Alt-Enter, not Esc and Enter
        {"\x1b\x7f", {0x0E00}},           // Alt-Backspace, not Esc and Backspace
        {"\x1b\x1b", {keys::esc, keys::esc}},
        {"\x1b\t", {keys::shiftTab}},  // the Linux console's Shift-Tab
        {"\x1b\x01", {U}},             // Ctrl-Alt-A: neither Esc nor Ctrl-A
        {"\x1b\x0b", {U}},             // Ctrl-Alt-K
        {"\x1b[", {0x1A00}},           // Alt-[
        {"\x1bO", {keys::alt('O')}},
        // Alt as a modified key (xterm modifyOtherKeys, and the CSI u form).
        {"\x1b[27;3;117~", {keys::alt('U')}},
        {"\x1b[27;3;49~", {keys::altDigit('1')}},
        {"\x1b[117;3u", {keys::alt('U')}},
        // Esc and a byte no UTF-8 character starts with is one unbound key:
        // the Esc is spent, so the key after it is not Alt.
        {"\x1b\x80u", {U, 0x1675}},
        {"\x1b\xffu", {U, 0x1675}},
    });
    expectAll({{"\xe1", {keys::alt('A')}},
               {"\xf5", {keys::alt('U')}},
               {"\xb0", {keys::altDigit('0')}},
               {"\x1b\xe1u", {U, 0x1675}}},
              /*utf8=*/false);
}

TEST(KeyDecoder, Utf8TextBecomesCodePage437OrAnUnboundKey) {
    expectAll({
        {"\xc3\xa9", {0x0082}},               // é
        {"\xe2\x96\x91", {0x00B0}},           // light shade
        {"\xc2\xa0", {0x00FF}},               // no-break space
        {"\xe2\x82\xac", {U}},                // euro sign: not in code page 437
        {"\xe2\x98\xba", {U}},                // the glyph of byte 1 is not a typed character
        {"\xe2\x8c\x82", {U}},                // nor the glyph of 127
        {"\xf0\x9f\x98\x80", {U}},            // emoji
        {"\xed\xa0\x80", {U}},                // a surrogate is no character
        {"\xc3(", {keys::alt('C'), 0x0A28}},  // a broken character: meta, then the byte
        {"\x1b\xc3\xa9", {U}},                // Alt-é
    });
}

// xterm's eightBitInput under UTF-8 sends Alt-R as U+00F2: the character is
// still the key, and the Alt key it may stand for comes with it.
TEST(KeyDecoder, ACharacterFromA0ToFFCarriesTheAltKeyOfItsLowSevenBits) {
    const struct {
        const char* bytes;
        Key key, metaAlt;
    } cases[] = {
        {"\xc3\xb2", 0x0095, keys::alt('R')},       // ò, Alt-r
        {"\xc3\x92", U, keys::alt('R')},            // Ò, Alt-R: not in code page 437
        {"\xc3\xb5", U, keys::alt('U')},            // õ, Alt-u
        {"\xc2\xb1", 0x00F1, keys::altDigit('1')},  // ±, Alt-1
        {"\xc3\xbf", 0x0098, keys::altBackspace},   // ÿ, Alt-Backspace
        {"\xc2\xa0", 0x00FF, 0},                    // no-break space: Alt-space has no code
        {"\xc2\x9f", U, 0},                         // a C1 control, below U+00A0
        {"\xc4\x80", U, 0},                         // U+0100, above U+00FF
        {"r", 0x1372, 0},
        {"\xf2", keys::alt('R'), 0},  // the meta byte without UTF-8: see below
    };
    for (const auto& c : cases) {
        KeyDecoder d(std::string_view(c.bytes) != "\xf2");
        std::vector<KeyEvent> e = d.feed(c.bytes);
        ASSERT_EQ(e.size(), 1u) << hex(c.bytes);
        EXPECT_EQ(e[0].key, c.key) << hex(c.bytes);
        EXPECT_EQ(e[0].metaAlt, c.metaAlt) << hex(c.bytes);
    }
    // Pasted, it is text only.
    KeyDecoder d;
    std::vector<KeyEvent> pasted = d.feed("\x1b[200~\xc3\xb2\xc3\xb5\x1b[201~");
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0].key, 0x0095);
    EXPECT_EQ(pasted[0].metaAlt, 0);
}

TEST(KeyDecoder, MouseReportsBecomePseudoKeysWithTheirCell) {
    KeyDecoder d;
    std::vector<KeyEvent> e =
        d.feed("\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<1;3;4M");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, keys::mouseLeft);
    EXPECT_EQ(e[0].row, 5);
    EXPECT_EQ(e[0].col, 10);
    EXPECT_EQ(e[1].key, keys::mouseRight);
    EXPECT_EQ(e[2].key, keys::mouseMiddle);
    EXPECT_EQ(e[2].row, 4);
    EXPECT_EQ(e[2].col, 3);

    // Motion and wheel, a double click.
    EXPECT_EQ(keysOf(d.feed("\x1b[<32;5;5M\x1b[<64;5;5M\x1b[<65;5;5M")), std::vector<Key>{});
    EXPECT_EQ(keysOf(d.feed("\x1b[<0;2;2M\x1b[<0;2;2m\x1b[<0;2;2M\x1b[<0;2;2m")),
              (std::vector<Key>{keys::mouseLeft, keys::mouseLeft}));

    // X10: button, column and row as bytes offset by 32; a release says no button.
    e = d.feed("\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25\x1b[M\x22\xff\x21\x1b[M\x23\xff\x21");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].key, keys::mouseLeft);
    EXPECT_EQ(e[0].row, 5);
    EXPECT_EQ(e[0].col, 10);
    EXPECT_EQ(e[1].key, keys::mouseRight);
    EXPECT_EQ(e[1].col, 223);
    EXPECT_FALSE(d.pending());
}

// Left and right act on their release, at the cell of the press; the other
// button pressed before then makes the pair, which acts at once and alone.
TEST(KeyDecoder, ButtonsActOnReleaseAndPairAsBoth) {
    struct ButtonCase {
        const char* what;
        std::string bytes;
        std::vector<Key> keys;
    };
    const Key L = keys::mouseLeft, R = keys::mouseRight, B = keys::mouseBoth;
    const ButtonCase cases[] = {
        {"left held", "\x1b[<0;1;1M", {}},
        {"left then right", "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m\x1b[<2;1;1m", {B}},
        {"right then left", "\x1b[<2;1;1M\x1b[<0;1;1M\x1b[<2;1;1m\x1b[<0;1;1m", {B}},
        {"pair let go in the other order", "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<0;1;1m", {B}},
        {"the pair, then a click",
         "\x1b[<2;1;1M\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<2;1;1m"
         "\x1b[<0;1;1M\x1b[<0;1;1m",
         {B, L}},
        {"one button of the pair pressed again",
         "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<0;1;1m",
         {B}},
        {"middle at once, while left is held",
         "\x1b[<0;1;1M\x1b[<1;1;1M\x1b[<0;1;1m",
         {keys::mouseMiddle, L}},
        {"release of the other button only", "\x1b[<0;1;1M\x1b[<2;1;1m", {}},
        {"a release saying no button", "\x1b[<2;1;1M\x1b[<3;1;1m", {R}},
        {"X10 pair",
         "\x1b[M\x22\x21\x21\x1b[M\x20\x21\x21\x1b[M\x23\x21\x21\x1b[M\x23\x21\x21",
         {B}},
        {"a lost release: the second press ends the first",
         "\x1b[<0;1;1M\x1b[<0;1;1M\x1b[<0;1;1m",
         {L, L}},
        {"both pairs without releases, then a click",
         "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1M\x1b[<0;1;1M"
         "\x1b[<0;1;1M\x1b[<0;1;1m",
         {B, B, L}},
        {"a pair whose releases were lost, then a right click",
         "\x1b[<2;1;1M\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m",
         {B, R}},
    };
    for (const ButtonCase& c : cases) {
        KeyDecoder d;
        EXPECT_EQ(keysOf(d.feed(c.bytes)), c.keys) << c.what;
    }

    // The press's cell counts, not the release's.
    KeyDecoder d;
    const std::vector<KeyEvent> e = d.feed("\x1b[<2;7;3M\x1b[<2;9;4m");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].row, 3);
    EXPECT_EQ(e[0].col, 7);
}

TEST(KeyDecoder, PasteTypesTextOnly) {
    KeyDecoder d;
    std::vector<Key> got = keysOf(d.feed(
        "\x1b[200~a "
        "b\r\n\x1b[21~\x1b\x1b[A\t\x03\x7f\xc3\xa9\xe2\x82\xac\x1bx\x1b[<0;1;1M+\x1b[201~\r"));
    EXPECT_EQ(got,
              (std::vector<Key>{0x1E61, keys::space, 0x3062, 0x0082, keys::plus, keys::enter}));

    // A button pressed inside a paste is not held for the click after it.
    EXPECT_EQ(keysOf(d.feed("\x1b[200~\x1b[<2;4;4M\x1b[201~\x1b[<0;4;4M\x1b[<0;4;4m")),
              std::vector<Key>{keys::mouseLeft});

    // A paste whose end mark never comes ends when the input falls silent.
    EXPECT_TRUE(keysOf(d.feed("\x1b[200~x\r")) == std::vector<Key>{0x2D78});
    EXPECT_TRUE(d.pasting());
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(d.timeout().empty());
    EXPECT_FALSE(d.pasting());
    EXPECT_EQ(keysOf(d.feed("\r")), std::vector<Key>{keys::enter});

    // Only the exact end mark ends a paste; look-alikes inside it are text.
    for (std::string_view lookAlike : {"\x1b[201;5~", "\x1b[0201~", "\x1b[201:1~", "\x1b[201;~"}) {
        KeyDecoder p;
        std::string bytes = "\x1b[200~a" + std::string(lookAlike) + "\r\x1b[201~";
        EXPECT_EQ(keysOf(p.feed(bytes)), std::vector<Key>{0x1E61}) << lookAlike.substr(1);
    }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreHeldUntilComplete) {
    KeyDecoder d;
    const std::string input = "\x1b[1;5A\xe2\x96\x91\x1b[<0;12;7M\x1b[<0;12;7m\x1b[21~x";
    std::vector<KeyEvent> all;
    for (char c : input) {
        for (const KeyEvent& e : d.feed(std::string_view(&c, 1))) all.push_back(e);
    }
    EXPECT_EQ(keysOf(all), (std::vector<Key>{0x8D00, 0x00B0, keys::mouseLeft, keys::f10, 0x2D78}));
    EXPECT_EQ(all[2].row, 7);
    EXPECT_EQ(all[2].col, 12);
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
    KeyDecoder d;
    EXPECT_TRUE(d.feed("\x1b").empty());
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(keysOf(d.timeout()), std::vector<Key>{keys::esc});
    EXPECT_FALSE(d.pending());
    // Esc followed by another key at once is Esc then that key's sequence.
    EXPECT_EQ(keysOf(d.feed("\x1b\x1b[B")), std::vector<Key>{0xA000});
    EXPECT_EQ(keysOf(d.feed("\x1b\x1b\x1b")), std::vector<Key>{keys::esc});
    EXPECT_EQ(keysOf(d.timeout()), (std::vector<Key>{keys::esc, keys::esc}));
}

TEST(KeyDecoder, HugeModifiersDoNotOverflow) {
    // The number stops growing at six digits; each arrow reads as Ctrl-Up, then the q.
    EXPECT_EQ(decode("\x1bO11111111111A\x1b[11111111111;11111111111Aq"),
              (std::vector<Key>{0x8D00, 0x8D00, 0x1071}));
}

TEST(KeyDecoder, UnknownAndOverlongSequencesAreDroppedAndDecodingGoesOn) {
    expectAll({
        {"\x1b[99~x", {0x2D78}},
        {"\x1b[?1;2cx", {0x2D78}},
        {"\x1b[1$qx", {keys::home, 0x1071, 0x2D78}},  // rxvt Shift-Home, then q x
        {"\x1b[I\x1b[Ox", {0x2D78}},                  // focus reports
        {"\x1b[27;5;13~", {keys::ctrlEnter}},         // modifyOtherKeys
        {"\x1b[13;5u", {keys::ctrlEnter}},
        {"\x1b[1;5\x1b[A", {keys::up}},  // a new sequence cuts the old one
        {"\x1b[1;5\rx", {keys::enter, 0x2D78}},
    });
    KeyDecoder d;
    std::string longSeq = "\x1b[" + std::string(10000, '1') + "A";
    EXPECT_TRUE(d.feed(longSeq).empty());
    EXPECT_EQ(keysOf(d.feed("b")), std::vector<Key>{0x3062});
}

TEST(KeyDecoder, RandomBytesNeverStopLaterKeysFromDecoding) {
    std::mt19937 rng(1234);
    KeyDecoder d;
    for (int round = 0; round < 2000; ++round) {
        std::string chunk;
        int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) {
            // Weighted towards the bytes sequences are made of.
            static constexpr char common[] = "\x1b[O;<0123456789~ABCDMm\xc3\xe2\x80";
            chunk += rng() % 2 ? common[rng() % (sizeof common - 1)] : static_cast<char>(rng());
        }
        for (const KeyEvent& e : d.feed(chunk)) {
            if (keys::isMouse(e.key)) {
                EXPECT_GE(e.row, 1);
                EXPECT_GE(e.col, 1);
            }
        }
        if (rng() % 4 == 0) d.timeout();
    }
    d.timeout();
    d.timeout();
    EXPECT_EQ(keysOf(d.feed("\x1b[Bq")), (std::vector<Key>{keys::down, 0x1071}));
}

}  // namespace
