// Ten thousand random keys and clicks into the running program: after every
// batch it must still run and show one of its screens, and afterwards Esc
// must still leave each layer (list, form, menu) and end it with status 0.
//
// Left out of the stream, because they rightly end the program from the
// menu: Esc (alone, or as a sequence that means Esc) and the right mouse
// button. F10 stays in: the program runs in a scratch directory, so saving
// is harmless and takes the stream from the forms back to the menu.
//
// The seed is fixed and printed; BRELTA_SOAK_SEED overrides it to replay or
// to explore.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/robustness_support.h"

namespace robustness {
namespace {

constexpr int keyCount = 10000;
constexpr int batchSize = 50;
constexpr std::uint32_t defaultSeed = 20260522;

std::uint32_t seed() {
    if (const char* s = std::getenv("BRELTA_SOAK_SEED"); s && *s)
        return static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10));
    return defaultSeed;
}

// One key or one mouse event as the terminal sends it. Every token is
// complete, so a batch never ends inside a sequence and no lone Esc can
// arise from a timeout.
class KeyStream {
  public:
    explicit KeyStream(std::uint32_t seed) : rng_(seed) {}

    std::string next() {
        const int roll = below(1000);
        if (roll < 330) return std::string(1, static_cast<char>(between(0x20, 0x7E)));
        if (roll < 400) return "\r";
        if (roll < 500) return pick(arrows);
        if (roll < 540) return pick({"\t", "\x1b[Z"});
        if (roll < 590) return control();
        if (roll < 660) return editingKey();
        if (roll < 690) return functionKey();
        if (roll < 702) return "\x1b[21~";  // F10
        if (roll < 730) return alt();
        if (roll < 760) return pick(utf8Text);
        if (roll < 770) return pick(brokenUtf8);
        if (roll < 890) return click();
        if (roll < 920) return oddMouse();
        if (roll < 950) return csiNoise();
        if (roll < 970)
            return pick({"\x1b[13;5u", "\x1b[13;3u", "\x1b[9;2u", "\x1b[97;5u", "\x1b[120;3u",
                         "\x1b[127;5u", "\x1b[8;3u"});
        if (roll < 975) return paste();
        // Other terminals' forms: Linux console, keypad, rxvt.
        return pick({"\x1b[H", "\x1b[F", "\x1bOH", "\x1bOF", "\x1b[[A", "\x1b[[E", "\x1bOj",
                     "\x1bOM", "\x1bOX", "\x1bO5A", "\x1b[2$", "\x1b[5^", "\x1b[3@", "\x1b[c"});
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::string pick(const std::vector<std::string>& choices) {
        return choices[static_cast<std::size_t>(below(static_cast<int>(choices.size())))];
    }

    // A control byte, Esc excepted.
    std::string control() {
        for (;;) {
            const int b = below(33);
            if (b == 32) return "\x7f";
            if (b != 0x1b) return std::string(1, static_cast<char>(b));
        }
    }

    // ";2" Shift, ";3" Alt, ";5" Ctrl, and mixtures.
    std::string modifier() { return pick({"", "", ";2", ";3", ";5", ";6", ";7", ";8"}); }

    std::string editingKey() {
        const int code = between(1, 6);  // Home, Ins, Del, End, PgUp, PgDn
        return "\x1b[" + std::to_string(code) + modifier() + "~";
    }

    std::string functionKey() {
        // F1 to F12 without F10, some with modifiers.
        const std::vector<std::string> ss3 = {"P", "Q", "R", "S"};
        const int n = between(1, 11);
        if (n <= 4) {
            const std::string mods = modifier();
            return mods.empty() ? "\x1bO" + ss3[static_cast<std::size_t>(n - 1)]
                                : "\x1b[1" + mods + ss3[static_cast<std::size_t>(n - 1)];
        }
        static const int codes[] = {15, 17, 18, 19, 20, 23, 24};  // F5 to F9, F11, F12
        return "\x1b[" + std::to_string(codes[n - 5]) + modifier() + "~";
    }

    // Alt with a printable key; '[' and 'O' would begin a sequence instead.
    std::string alt() {
        for (;;) {
            const char c = static_cast<char>(between(0x21, 0x7E));
            if (c != '[' && c != 'O') return std::string("\x1b") + c;
        }
    }

    std::string mouse(int code, int row, int col, bool press) {
        return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" +
               std::to_string(row) + (press ? "M" : "m");
    }

    // Left or middle button, pressed and released, now and then twice on the
    // same cell (which chooses in the menu and the lists).
    std::string click() {
        const int row = between(1, 25), col = between(1, 80);
        // Left, middle, left with Shift, Alt or Ctrl.
        const int codes[] = {0, 0, 0, 0, 1, 4, 8, 16};
        const int code = codes[below(static_cast<int>(std::size(codes)))];
        std::string out = mouse(code, row, col, true) + mouse(code, row, col, false);
        if (below(3) == 0) out += out;
        return out;
    }

    // Presses without releases and the other way round, motion, the wheel,
    // modifiers, cells off the screen, and the old X10 form. Never the right
    // button: its low bits are 2.
    std::string oddMouse() {
        const int codes[] = {0, 1, 3, 4, 8, 16, 17, 32, 35, 64, 65, 66, 67, 128, 129};
        const int code = codes[below(static_cast<int>(std::size(codes)))];
        int row = between(1, 25), col = between(1, 80);
        if (below(4) == 0) row = below(3) == 0 ? 0 : between(26, 5000);
        if (below(4) == 0) col = below(3) == 0 ? 0 : between(81, 5000);
        if (below(5) == 0) {
            // X10: button byte (left, middle, release), column, row, each plus 32.
            const int buttons[] = {0, 1, 3};
            return std::string("\x1b[M") + static_cast<char>(32 + buttons[below(3)]) +
                   static_cast<char>(32 + between(1, 90)) + static_cast<char>(32 + between(1, 30));
        }
        return mouse(code, row, col, below(2) == 0);
    }

    // A control sequence of random numbers and a final byte. 27 never
    // appears as a number: in ESC[27;m;27~ and ESC[27u it means Esc. 200 and
    // 201 begin and end a paste, which paste() does whole. No 'M' or 'm':
    // they would read as mouse reports. No '$': after no number it is no
    // final byte, and the sequence would run on into the next key.
    std::string csiNoise() {
        std::string out = "\x1b[";
        if (below(5) == 0) out += pick({"?", ">", "="});
        const int params = below(5);
        for (int i = 0; i < params; ++i) {
            if (i > 0) out += below(6) == 0 ? ":" : ";";
            int n = below(4) == 0 ? between(0, 999999) : between(0, 40);
            if (n == 27 || n == 200 || n == 201) n = 1;
            if (below(8) != 0) out += std::to_string(n);
        }
        const std::string finals = "ABCDEFGHIJKLNOPQRSTUVWXYZ^_`abcdefghijklnopqrstuvwxyz{|}~@";
        return out + finals[static_cast<std::size_t>(below(static_cast<int>(finals.size())))];
    }

    // A short bracketed paste of text, Enter, Tab, F10 and clicks.
    std::string paste() {
        std::string out = "\x1b[200~";
        const int n = between(1, 40);
        for (int i = 0; i < n; ++i) {
            const int r = below(10);
            if (r < 6)
                out += static_cast<char>(between(0x20, 0x7E));
            else if (r == 6)
                out += pick({"\r", "\n", "\t"});
            else if (r == 7)
                out += "\x1b[21~";
            else if (r == 8)
                out += "\x1b\r";
            else
                out += click();
        }
        return out + "\x1b[201~";
    }

    static inline const std::vector<std::string> arrows = {
        "\x1b[A", "\x1b[B", "\x1b[C",    "\x1b[D",    "\x1bOA",    "\x1bOB",
        "\x1bOC", "\x1bOD", "\x1b[1;5C", "\x1b[1;5D", "\x1b[1;2A", "\x1b[1;3B"};
    // é ü ░ £ π in the PC character set; € and 中 not.
    static inline const std::vector<std::string> utf8Text = {"é", "ü", "░",  "£",
                                                             "π", "€", "中", "😀"};
    // A lead byte without its continuation, a stray continuation, an overlong form.
    static inline const std::vector<std::string> brokenUtf8 = {"\xc3x",    "\x80", "\xe2\x82x",
                                                               "\xc0\xaf", "\xff", "\xed\xa0\x80"};

    std::mt19937 rng_;
};

std::string hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        (void)std::snprintf(buf, sizeof buf, "%02x ", c);
        out += buf;
    }
    return out;
}

class RobustnessSoak : public ProgramTest {};

TEST_F(RobustnessSoak, RandomKeysAndClicksNeitherCrashNorHangTheProgram) {
    const std::uint32_t s = seed();
    std::cout << "[ soak     ] seed " << s << " (BRELTA_SOAK_SEED to replay)" << std::endl;
    RecordProperty("seed", std::to_string(s));
    start();

    KeyStream stream(s);
    std::map<std::string, int> seen;  // the layer shown after each batch
    for (int sent = 0; sent < keyCount; sent += batchSize) {
        std::string batch;
        std::vector<std::string> pieces(1);
        for (int i = 0; i < batchSize; ++i) {
            const std::string token = stream.next();
            // tmux takes some 5000 bytes per command; split between tokens.
            if (pieces.back().size() + token.size() > 1500) pieces.emplace_back();
            pieces.back() += token;
            batch += token;
        }
        for (const std::string& piece : pieces) tmux().sendBytes(piece);

        const std::string where = "after keys " + std::to_string(sent) + " to " +
                                  std::to_string(sent + batchSize - 1) + " (seed " +
                                  std::to_string(s) + "), the last batch: " + hex(batch);
        ASSERT_TRUE(waitUntilIdle(15s))
            << "the program " << (alive() ? "hangs " : "ended ") << where << "\n"
            << tmux().screen();
        // A screen caught while it was still being written is looked at again.
        Layer layer = Layer::None;
        for (int tries = 0; tries < 50 && layer == Layer::None; ++tries) {
            layer = currentLayer();
            if (layer == Layer::None) std::this_thread::sleep_for(20ms);
        }
        ASSERT_NE(layer, Layer::None) << "no screen of the program " << where << "\n"
                                      << tmux().screen();
        ASSERT_TRUE(alive()) << "the program ended " << where;
        ++seen[nameOf(layer)];
    }
    std::cout << "[ soak     ] batches ending in the menu " << seen["menu"] << ", a form "
              << seen["form"] << ", a list " << seen["list"] << "; files saved "
              << writtenFiles().size() << std::endl;

    // F1 does nothing anywhere; twice, it completes any two-key command
    // (Ctrl-K, Ctrl-Q) or literal control (Ctrl-P) the stream began.
    tmux().sendKeys({"F1", "F1"});
    ASSERT_TRUE(waitUntilIdle()) << tmux().screen();
    escapeToMenu();
    ASSERT_EQ(currentLayer(), Layer::Menu) << tmux().screen();

    // Each layer still leaves with Esc.
    openStateList();
    escapeTo(Layer::Form);
    EXPECT_EQ(tmux().screen().find("═ STATES ═"), std::string::npos) << tmux().screen();
    escapeTo(Layer::Menu);
    tmux().sendKeys({"Escape"});
    EXPECT_EQ(exitStatus(), "0\n") << tmux().screen();
    EXPECT_EQ(waitForLine(file("after")), readFile(file("before")));
    EXPECT_EQ(paneModes(), modesAfterExit);

    // Saved files are plain names in this directory.
    for (const std::string& name : writtenFiles()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(file(name))) << name;
        EXPECT_TRUE(std::regex_match(name, std::regex("[^/.][^/]*\\.ZVN"))) << name;
    }
}

}  // namespace
}  // namespace robustness
