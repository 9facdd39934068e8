// The program under conditions a user does not choose: ended by a signal in
// each of its layers, a terminal shrunk below its screen and grown back, and
// a paste of text full of control characters and key sequences.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/robustness_support.h"

namespace robustness {
namespace {

struct SignalCase {
    int signo;
    const char* name;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << "SIG" << c.name;
}

// SIGUSR1 and SIGALRM stand for the signals the program has no use for,
// whose default still ends it.
const SignalCase signalCases[] = {
    {SIGTERM, "TERM"}, {SIGHUP, "HUP"}, {SIGINT, "INT"}, {SIGUSR1, "USR1"}, {SIGALRM, "ALRM"}};
const Layer signalLayers[] = {Layer::Menu, Layer::Form, Layer::List};

class SignalInLayer : public ProgramTest,
                      public ::testing::WithParamInterface<std::tuple<SignalCase, Layer>> {};

TEST_P(SignalInLayer, EndsWithTheSignalAndGivesTheTerminalBack) {
    const auto [sig, layer] = GetParam();
    start();
    if (layer == Layer::Form) openForm();
    if (layer == Layer::List) openStateList();
    ASSERT_TRUE(waitUntilIdle()) << tmux().screen();
    ASSERT_EQ(currentLayer(), layer) << tmux().screen();

    ASSERT_EQ(::kill(pid(), sig.signo), 0);
    const std::string after = waitForLine(file("after"));
    EXPECT_EQ(readFile(file("status")), std::to_string(128 + sig.signo) + "\n");
    const std::string before = readFile(file("before"));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before) << "stty -g before and after differ";
    EXPECT_EQ(paneModes(), modesAfterExit);
    EXPECT_EQ(writtenFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Robustness, SignalInLayer,
                         ::testing::Combine(::testing::ValuesIn(signalCases),
                                            ::testing::ValuesIn(signalLayers)),
                         [](const ::testing::TestParamInfo<SignalInLayer::ParamType>& test) {
                             std::string layer = nameOf(std::get<1>(test.param));
                             layer[0] = static_cast<char>(layer[0] - 'a' + 'A');
                             return std::string("SIG") + std::get<0>(test.param).name + "_In" +
                                    layer;
                         });

// A file-size limit fails the save as a full disk does: the form stays, with
// the reason on its bottom line; the draft of a lost link reports it the same
// way, and the program still ends by the signal with the terminal given back.
TEST_F(ProgramTest, AFileSizeLimitIsAFailedSaveNotTheEnd) {
    start("(ulimit -f 0; exec BRELTA)");
    tmux().sendLiteral("r");
    ASSERT_TRUE(tmux().waitForText("CURRENT HUB")) << tmux().screen();
    tmux().sendKeys({"F10"});
    const std::string tooLarge = "Cannot save 00000000.ZVN: File too large";
    ASSERT_TRUE(tmux().waitForText(tooLarge)) << tmux().screen();
    EXPECT_EQ(tmux().capture().back().rfind(tooLarge, 0), 0u) << tmux().screen();
    EXPECT_TRUE(alive());
    EXPECT_EQ(writtenFiles(), std::vector<std::string>{});

    tmux().sendKeys({"Home"});
    tmux().sendLiteral("x");
    ASSERT_TRUE(tmux().waitForText("BBS NAME           : X")) << tmux().screen();
    ASSERT_EQ(::kill(pid(), SIGTERM), 0);
    const std::string after = waitForLine(file("after"));
    EXPECT_EQ(readFile(file("status")), "143\n");
    EXPECT_EQ(after, readFile(file("before"))) << "stty -g before and after differ";
    EXPECT_EQ(paneModes(), modesAfterExit);
    EXPECT_EQ(writtenFiles(), std::vector<std::string>{});
    bool reported = false;
    for (const std::string& line : tmux().capture())
        reported = reported || (line.rfind("brelta: cannot save the draft ", 0) == 0 &&
                                line.find(".draft: File too large") != std::string::npos);
    EXPECT_TRUE(reported) << tmux().screen();
}

// A cell of the pane as capture-pane -e shows it.
struct Cell {
    std::string glyph;
    int fg = -1, bg = -1;  // -1: the terminal's default
    bool bold = false, underline = false, reverse = false;
};

void applySgr(Cell& pen, const std::string& params) {
    std::vector<int> p;
    std::size_t from = 0;
    for (;;) {
        const std::size_t semi = params.find(';', from);
        const std::string part = params.substr(from, semi - from);
        p.push_back(part.empty() ? 0 : std::stoi(part));
        if (semi == std::string::npos) break;
        from = semi + 1;
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        if (n == 0)
            pen = Cell{};
        else if (n == 1)
            pen.bold = true;
        else if (n == 4)
            pen.underline = true;
        else if (n == 7)
            pen.reverse = true;
        else if (n == 22)
            pen.bold = false;
        else if (n == 24)
            pen.underline = false;
        else if (n == 27)
            pen.reverse = false;
        else if (n >= 30 && n <= 37)
            pen.fg = n - 30;
        else if (n >= 90 && n <= 97)
            pen.fg = n - 90 + 8;
        else if (n == 39)
            pen.fg = -1;
        else if (n >= 40 && n <= 47)
            pen.bg = n - 40;
        else if (n >= 100 && n <= 107)
            pen.bg = n - 100 + 8;
        else if (n == 49)
            pen.bg = -1;
        else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (n == 38 ? pen.fg : pen.bg) = 256 + p[i + 2];
            i += 2;
        } else if ((n == 38 || n == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (n == 38 ? pen.fg : pen.bg) = 0x1000000 | p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4];
            i += 4;
        }
    }
}

// The rows of cells; tmux carries the colours from one line to the next.
std::vector<std::vector<Cell>> cellsOf(const std::string& capture) {
    std::vector<std::vector<Cell>> rows(1);
    Cell pen;
    for (std::size_t i = 0; i < capture.size();) {
        const auto c = static_cast<unsigned char>(capture[i]);
        if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else if (c == 0x1b && capture.compare(i, 2, "\x1b[") == 0) {
            const std::size_t end = capture.find('m', i);
            if (end == std::string::npos) break;
            applySgr(pen, capture.substr(i + 2, end - i - 2));
            i = end + 1;
        } else {
            const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            Cell cell = pen;
            cell.glyph = capture.substr(i, len);
            rows.back().push_back(cell);
            i += len;
        }
    }
    return rows;
}

std::string describe(const Cell& c) {
    return "'" + c.glyph + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) +
           (c.bold ? " bold" : "") + (c.underline ? " underline" : "") +
           (c.reverse ? " reverse" : "");
}

// Where two captures look different, or "" when they look the same. A blank
// shows only its background (and underline, and its foreground when reversed),
// so a repaint may erase with a different foreground.
std::string visibleDifference(const std::string& before, const std::string& after) {
    const auto a = cellsOf(before), b = cellsOf(after);
    if (a.size() != b.size()) return "row counts differ";
    for (std::size_t r = 0; r < a.size(); ++r) {
        for (std::size_t c = 0; c < std::max(a[r].size(), b[r].size()); ++c) {
            // tmux leaves out blanks at the end of a row; their colours are unknown.
            const Cell trimmed{" "};
            const bool bothThere = c < a[r].size() && c < b[r].size();
            const Cell& x = c < a[r].size() ? a[r][c] : trimmed;
            const Cell& y = c < b[r].size() ? b[r][c] : trimmed;
            if (!bothThere && x.glyph == " " && y.glyph == " ") continue;
            bool same = x.glyph == y.glyph && x.bg == y.bg && x.reverse == y.reverse &&
                        x.underline == y.underline;
            if (x.glyph != " " || x.reverse) same = same && x.fg == y.fg && x.bold == y.bold;
            if (!same)
                return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
                       ": before " + describe(x) + ", after " + describe(y);
        }
    }
    return "";
}

// Sizes one short of the screen each way, and much too small.
const std::pair<int, int> smallSizes[] = {{79, 25}, {80, 24}, {44, 10}};

class ResizeInLayer : public ProgramTest, public ::testing::WithParamInterface<Layer> {};

TEST_P(ResizeInLayer, ShrinkingShowsTheNoticeAndGrowingBackRepaints) {
    const Layer layer = GetParam();
    start();
    if (layer == Layer::Form) openForm();
    if (layer == Layer::List) openStateList();
    ASSERT_TRUE(waitUntilIdle()) << tmux().screen();
    const std::string full = tmux().captureWithAttributes();

    for (const auto& [width, height] : smallSizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        tmux().resize(width, height);
        ASSERT_TRUE(tmux().waitForText("Brelta needs a terminal of at least 80 x 25"))
            << tmux().screen();
        EXPECT_EQ(tmux().screen().find("BRELTA v1.2"), std::string::npos) << tmux().screen();
        EXPECT_EQ(tmux().capture().size(), static_cast<std::size_t>(height));
        EXPECT_NE(visibleDifference(full, tmux().captureWithAttributes()), "");

        tmux().resize(80, 25);
        // Glyphs and colours as before, once the repaint has reached the pane.
        std::string difference = "not looked at";
        for (int tries = 0; tries < 100 && !difference.empty(); ++tries) {
            if (tries > 0) std::this_thread::sleep_for(50ms);
            difference = visibleDifference(full, tmux().captureWithAttributes());
        }
        EXPECT_EQ(difference, "") << tmux().screen();
        EXPECT_EQ(currentLayer(), layer) << tmux().screen();
    }
    ASSERT_TRUE(alive());
    // Still answering: Esc leaves each layer.
    escapeToMenu();
    tmux().sendKeys({"Escape"});
    EXPECT_EQ(exitStatus(), "0\n") << tmux().screen();
}

INSTANTIATE_TEST_SUITE_P(Robustness, ResizeInLayer,
                         ::testing::Values(Layer::Menu, Layer::Form, Layer::List),
                         [](const ::testing::TestParamInfo<Layer>& test) {
                             std::string name = nameOf(test.param);
                             name[0] = static_cast<char>(name[0] - 'a' + 'A');
                             return "In" + name;
                         });

// Every way a key that ends or leaves something could hide in pasted text:
// Enter as CR, LF (Ctrl-J) and CR LF, Esc alone and before a control, F10 and
// Esc as sequences, Ctrl-Enter, the Ctrl-K Ctrl-D form ending, and a click.
const char* const pastedControls[] = {
    "\r",
    "\n",
    "\r\n",
    "\x1b\r",
    "\x1b\n",
    "\x1b[21~",
    "\x1b\x1b[21~",
    "\x1b[27u",
    "\x1b[27;1;27~",
    "\x1b[13;5u",
    "\x0b\x04",
    "\t",
    "\x1b[Z",
    "\x7f",
    "\x08",
    "\x03",
    "\x1b[A",
    "\x1bOP",
    "\x1b[<0;40;20M\x1b[<0;40;20m",
    "\x1b[<2;40;12M\x1b[<2;40;12m",
    "\x1b\x7f",
    "\x10\x1b\r",
};

// The bytes of a paste, and the part of them a form takes as typing.
struct PasteText {
    std::string bytes;
    std::string printable;
};

// The text woven with the controls, `rounds` of all of them after every character.
PasteText weave(const std::string& text, int rounds) {
    PasteText paste;
    std::size_t next = 0;
    for (char c : text) {
        paste.bytes += c;
        paste.printable += c;
        for (int r = 0; r < rounds; ++r) {
            for (std::size_t i = 0; i < std::size(pastedControls); ++i)
                paste.bytes += pastedControls[(next + i) % std::size(pastedControls)];
        }
        ++next;
    }
    return paste;
}

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

class RobustnessPaste : public ProgramTest {
  protected:
    // A paste that filled BBS NAME (30), SYSOP NAME (25) and FIDONET ADDRESS
    // (12), moving on by itself when each was full, then stopped in BBS PHONE
    // NUMBER, which takes no letters.
    void expectFirstFieldsHold(const std::string& printable) {
        const std::vector<std::string> lines = tmux().capture();
        EXPECT_EQ(layerOf(lines), Layer::Form) << tmux().screen();
        EXPECT_EQ(fieldText(lines, "BBS NAME           :", 30), upper(printable.substr(0, 30)));
        EXPECT_EQ(fieldText(lines, "SYSOP NAME         :", 25), upper(printable.substr(30, 25)));
        EXPECT_EQ(fieldText(lines, "FIDONET ADDRESS    :", 12), upper(printable.substr(55, 12)));
        EXPECT_EQ(fieldText(lines, "BBS PHONE NUMBER   :", 12), "   -   -");
        EXPECT_EQ(tmux().screen().find("STATES"), std::string::npos) << tmux().screen();
        EXPECT_EQ(writtenFiles(), std::vector<std::string>{});
        EXPECT_TRUE(alive());
    }

    // After the paste the form answers as before: a click on CITY and typing go there.
    void expectFormStillWorks() {
        tmux().click(11, 36);
        tmux().sendLiteral("after");
        ASSERT_TRUE(waitUntilIdle()) << tmux().screen();
        EXPECT_EQ(fieldText(tmux().capture(), "CITY               :", 22), "AFTER")
            << tmux().screen();
        escapeTo(Layer::Menu);
        EXPECT_EQ(writtenFiles(), std::vector<std::string>{});
        tmux().sendKeys({"Escape"});
        EXPECT_EQ(exitStatus(), "0\n") << tmux().screen();
    }
};

TEST_F(RobustnessPaste, BracketedPasteFullOfKeysOnlyTypesItsText) {
    start();
    openForm();
    // 67 characters, exactly the three fields; each followed by every control
    // eight times over (some 55 KB).
    const PasteText paste = weave(
        "network paste one 0123456789ab"
        "sysop pasted two abcdefgh"
        "1:234/567 xy",
        8);
    ASSERT_EQ(paste.printable.size(), 67u);
    // tmux takes some 5000 bytes per command: the paste goes in pieces, which
    // the program reads as one paste.
    std::string bytes = "\x1b[200~" + paste.bytes + "\x1b[201~";
    for (std::size_t at = 0; at < bytes.size(); at += 1500)
        tmux().sendBytes(bytes.substr(at, 1500));
    ASSERT_TRUE(waitUntilIdle()) << tmux().screen();
    expectFirstFieldsHold(paste.printable);
    expectFormStillWorks();
}

TEST_F(RobustnessPaste, LargeTerminalPasteNeverEndsTheForm) {
    start();
    openForm();
    // Lines as a terminal pastes them (line feeds become carriage returns),
    // with tabs, some 40 KB. No blanks or digits, which the phone numbers
    // would take: so the paste ends up in BBS PHONE NUMBER.
    std::string text, printable;
    for (int i = 0; i < 1000; ++i) {
        text += "Alpha-Bravo\tCharlie.Delta/Echo_Foxtrot\n";
        printable += "Alpha-BravoCharlie.Delta/Echo_Foxtrot";
    }
    const std::string path = file("paste.txt").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    tmux().tmux({"load-buffer", "-b", "big", path});
    std::filesystem::remove(path);
    tmux().tmux({"paste-buffer", "-p", "-d", "-b", "big", "-t", tmux().target()});
    ASSERT_TRUE(waitUntilIdle(30s)) << tmux().screen();
    expectFirstFieldsHold(printable);
    expectFormStillWorks();
}

// A mouse report inside a paste is dropped with the rest of its keys, so it
// must not leave a button held either: the next click after the paste is an
// ordinary click.
TEST_F(RobustnessPaste, AButtonPressedInsideAPasteIsNotHeldAfterIt) {
    start();
    openForm();
    {
        SCOPED_TRACE("the right button pressed in the paste, then a left click on CITY");
        tmux().sendBytes("\x1b[200~\x1b[<2;40;12M\x1b[201~");
        tmux().click(11, 36);
        tmux().sendLiteral("after");
        ASSERT_TRUE(waitUntilIdle()) << tmux().screen();
        EXPECT_EQ(fieldText(tmux().capture(), "CITY               :", 22), "AFTER")
            << tmux().screen();
    }
    {
        SCOPED_TRACE(
            "the left button pressed in the paste, then a right click, which leaves the form");
        tmux().sendBytes("\x1b[200~\x1b[<0;40;12M\x1b[201~");
        tmux().click(11, 36, MouseButton::Right);
        EXPECT_TRUE(waitForLayer(Layer::Menu, 3s)) << tmux().screen();
    }
}

}  // namespace
}  // namespace robustness
