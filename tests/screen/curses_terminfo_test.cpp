// What the terminal is found to do, probed in real terminfo entries: the
// writer's byte budget rests on the optional controls being found where the
// terminal has them, and never where it has not.
#include "screen/curses_terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "screen/screen_writer.h"
#include "screen/text_screen.h"
#include "text/visible_text.h"

namespace {

// An environment variable set or unset for a scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CursesTerminfo, OptionalControlsAreFoundExactlyWhereTheEntryHasThem) {
    struct Case {
        const char* term;
        const char* tmux;  // TMUX and STY as inside a multiplexer; null: unset
        const char* sty;
        bool repeat, repeatMultibyte, eraseChars, backColourErase;
    } cases[] = {
        // xterm has the repeat, erase-characters and back colour erase.
        {"xterm-256color", nullptr, nullptr, true, true, true, true},
        // tmux repeats single-byte characters only, screen none at all.
        {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, true, false, true, true},
        {"xterm-256color", nullptr, "1.pts-0.host", false, false, true, true},
        // tmux's own entry has none of the three.
        {"tmux-256color", nullptr, nullptr, false, false, false, false},
    };
    // The entry is read for a terminal on this descriptor; no terminal is needed.
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(output, 0);
    std::string missing;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.tmux ? " in tmux" : c.sty ? " in screen" : ""));
        const ScopedVariable term("TERM", c.term), tmux("TMUX", c.tmux), sty("STY", c.sty);
        TerminfoEntry entry;
        try {
            entry.load(output);
        } catch (const std::runtime_error&) {
            if (missing.find(c.term) == std::string::npos) missing += std::string(" ") + c.term;
            continue;
        }
        const TerminalTraits t = traitsFromTerminfo(/*utf8=*/true, /*colour=*/true);
        EXPECT_EQ(t.repeat, c.repeat);
        EXPECT_EQ(t.repeatMultibyte, c.repeatMultibyte);
        EXPECT_EQ(t.eraseChars, c.eraseChars);
        EXPECT_EQ(t.backColourErase, c.backColourErase);
        // Both have the rest.
        EXPECT_TRUE(t.eraseBelow);
        EXPECT_TRUE(t.eraseLine);
        EXPECT_TRUE(t.columnAddress);
        EXPECT_TRUE(t.rowAddress);
        EXPECT_EQ(t.colours, ColourDepth::Sixteen);
    }
    close(output);
    if (!missing.empty())
        GTEST_SKIP() << "no terminfo entry on this machine for" << missing
                     << " (Debian: ncurses-base, or ncurses-term on older releases)";
}

// An entry that switches to its line-drawing set but has no way back (smacs
// without rmacs) is taken as one without line drawing: frames are drawn in
// the ASCII stand-ins, never as letters of a set nothing switches off again.
// The entry it is made from, with its way back, draws them through the set.
TEST(CursesTerminfo, LineDrawingWithoutAWayBackIsNotUsed) {
    namespace fs = std::filesystem;
    if (std::system("command -v tic > /dev/null 2>&1") != 0) GTEST_SKIP() << "no tic";
    std::string pattern = (fs::temp_directory_path() / "brelta-terminfo-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "no-way-back.src")
        << "brelta-no-rmacs|line drawing with no way back,\n\trmacs@, use=xterm,\n";
    const std::string tic = "tic -o " + (dir / "db").string() + " " +
                            (dir / "no-way-back.src").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(tic.c_str()), 0);
    const ScopedVariable terminfo("TERMINFO", (dir / "db").c_str());
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(output, 0);

    TextScreen screen;
    screen.writeText(1, 1, "\xDA\xC4\xBF", 0x07);  // a frame's top: corner, line, corner
    struct Case {
        const char* term;
        const char* top;  // the bytes the frame's top is drawn with
    } cases[] = {{"xterm", "\033(0lqk"}, {"brelta-no-rmacs", "+-+"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const ScopedVariable term("TERM", c.term);
        TerminfoEntry entry;
        ASSERT_NO_THROW(entry.load(output));
        const TerminalTraits t = traitsFromTerminfo(/*utf8=*/false, /*colour=*/false);
        ScreenWriter writer(t);
        std::string out;
        writer.frame(screen, out);
        EXPECT_NE(out.find(c.top), std::string::npos) << visibleText(out);
        if (t.lineDrawingOff.empty()) {
            EXPECT_TRUE(t.lineDrawingOn.empty());
            EXPECT_EQ(out.find("lqk"), std::string::npos) << visibleText(out);
        }
    }
    close(output);
    fs::remove_all(dir);
}

}  // namespace
