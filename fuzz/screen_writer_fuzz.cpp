// The screen writer on any terminal it can be given and any sequence of
// frames: cells, attributes, the cursor, forgetting the terminal (with stray
// output on it in between), resizing, too small a terminal and its notice.
// The input's first bytes choose the terminal (its erases and back colour
// erase among its traits), the rest is the frames, one after another.
// Every frame goes through a model terminal, which afterwards must show
// exactly the frame: each cell's glyph, colours and character set (on a
// blank what can be seen), blank margins, and the cursor where the frame
// wants it, in its shape, shown or hidden. The model also rejects anything
// the writer must never send (stray control bytes, moves off the screen, a
// scroll). Nothing costly is set up per input: the expected glyphs of each
// kind of terminal are worked out once.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/screen_writer.h"
// The model checks, it is not searched: left uninstrumented, it costs the
// search nothing. Only clang instruments (the corpus replay may be built by GCC).
#if defined(__clang__)
#define NOT_SEARCHED __attribute__((no_sanitize("coverage")))
#pragma clang attribute push(__attribute__((no_sanitize("coverage"))), apply_to = function)
#include "screen/terminal_model.h"
#pragma clang attribute pop
#else
#define NOT_SEARCHED
#include "screen/terminal_model.h"
#endif
#include "text/cp437.h"

namespace {

void check(bool ok, const char* what, int row = 0, int col = 0) {
    if (ok) return;
    (void)std::fprintf(stderr, "screen writer: %s (row %d, col %d)\n", what, row, col);
    std::abort();
}

struct Glyph {
    std::string bytes;
    bool lineDrawing = false;
};

// What each code page 437 byte must look like on the terminal. In UTF-8 its
// Unicode glyph; otherwise whatever the writer shows for it on a terminal it
// has just cleared, so the frames after must keep showing that, in the same
// character set.
std::array<Glyph, 256> expectedGlyphs(const TerminalTraits& traits) {
    std::array<Glyph, 256> glyphs;
    if (traits.utf8) {
        for (int b = 0; b < 256; ++b) {
            glyphs[b].bytes = utf8(cp437ToUnicode(static_cast<std::uint8_t>(b)));
        }
        return glyphs;
    }
    // All 256 bytes, one after another from the top left, on a cleared terminal.
    TerminalTraits t = traits;
    t.rows = TextScreen::rows;
    t.cols = TextScreen::cols;
    ScreenWriter writer(t);
    TextScreen screen;
    for (int b = 0; b < 256; ++b) {
        screen.writeChar(1 + b / TextScreen::cols, 1 + b % TextScreen::cols,
                         static_cast<std::uint8_t>(b), 0x07);
    }
    std::string out;
    writer.frame(screen, out);
    TerminalModel term(t.rows, t.cols);
    term.feed(out);
    check(term.error().empty(), "the glyphs upset the terminal");
    for (int b = 0; b < 256; ++b) {
        const TerminalModel::Shown& shown =
            term.at(1 + b / TextScreen::cols, 1 + b % TextScreen::cols);
        glyphs[b] = {shown.glyph, shown.lineDrawing};
        check(shown.glyph.size() == 1, "a glyph of several bytes without UTF-8", 0, b);
    }
    return glyphs;
}

// The expected glyphs depend on three traits only; each set is worked out once.
const std::array<Glyph, 256>& glyphsFor(const TerminalTraits& traits, unsigned lineDrawingKind) {
    static std::array<std::array<Glyph, 256>, 8> cache;
    static std::array<bool, 8> known{};
    const unsigned key = traits.utf8 ? 0 : 1 + lineDrawingKind;
    if (!known[key]) {
        cache[key] = expectedGlyphs(traits);
        known[key] = true;
    }
    return cache[key];
}

TerminalTraits pickTraits(FuzzedDataProvider& in, unsigned& lineDrawingKind) {
    // One bit or a few for each trait, so that frames get most of the input.
    auto bits = in.ConsumeIntegral<std::uint32_t>();
    auto take = [&bits](int n) {
        unsigned v = bits & ((1u << n) - 1);
        bits >>= n;
        return v;
    };
    TerminalTraits t;
    t.rows = TextScreen::rows + (take(1) ? static_cast<int>(take(3)) : 0);
    t.cols = TextScreen::cols + (take(1) ? static_cast<int>(take(4)) * 3 : 0);
    t.utf8 = take(1);
    t.colours = static_cast<ColourDepth>(take(2) % 3);
    t.repeat = take(1);
    t.repeatMultibyte = take(1);
    t.columnAddress = take(1);
    t.rowAddress = take(1);
    t.backColourErase = take(1);
    t.lastCellScrolls = take(1);
    if (take(1)) {
        t.autoWrapOff = "\033[?7l";
        t.autoWrapOn = "\033[?7h";
    }
    if (take(1)) t.cursorShapes = {"\033[3 q", "\033[5 q", "\033[1 q"};
    t.eraseBelow = take(1);
    t.eraseLine = take(1);
    t.eraseChars = take(1);
    lineDrawingKind = take(2);
    switch (lineDrawingKind) {
        case 1:
            t.lineDrawing = "qqxxaa";  // a set without corners
            break;
        case 2:
            t.lineDrawing.clear();
            break;
        case 3:
            t.lineDrawingOn.clear();  // no line-drawing set at all
            break;
        default:
            break;
    }
    return t;
}

// Mostly blanks, letters, shades and lines, so runs and repeats happen.
constexpr std::uint8_t commonChars[] = {' ',  'a',  'Z',  0xB0, 0xB1, 0xC4,
                                        0xCD, 0xDB, 0x07, 0x18, 0x00, 0xFF};

std::uint8_t pickChar(std::uint8_t b) {
    return b < 0x40 ? commonChars[b % std::size(commonChars)] : b;
}

std::uint8_t pickAttr(std::uint8_t b) {
    static constexpr std::uint8_t common[] = {0x07, 0x1F, 0x1E, 0x2F, 0x70, 0x0F, 0x01, 0x09};
    return b < 0x40 ? common[b % std::size(common)] : b;
}

// One edit: a run of a glyph (or of two taking turns), new attributes for a
// run, or, rarely, the whole screen cleared.
void editScreen(FuzzedDataProvider& in, TextScreen& screen) {
    const int row = 1 + in.ConsumeIntegral<std::uint8_t>() % TextScreen::rows;
    const int col = 1 + in.ConsumeIntegral<std::uint8_t>() % TextScreen::cols;
    const auto how = in.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t ch = pickChar(in.ConsumeIntegral<std::uint8_t>());
    const std::uint8_t attr = pickAttr(in.ConsumeIntegral<std::uint8_t>());
    const int len = how & 0x80 ? 1 + (how & 0x7F) % 80 : 1 + (how >> 2) % 4;
    switch (how & 3) {
        case 0:
            if (how == 0) {
                screen.setFillChar(ch);
                screen.setTextAttr(attr);
                screen.clear();
                return;
            }
            [[fallthrough]];
        case 1:
            for (int k = 0; k < len; ++k) screen.writeChar(row, col + k, ch, attr);
            break;
        case 2:
            for (int k = 0; k < len; ++k) screen.setAttr(row, col + k, attr);
            break;
        default: {
            const std::uint8_t other = commonChars[(ch + len) % std::size(commonChars)];
            for (int k = 0; k < len; ++k) screen.writeChar(row, col + k, k % 3 ? ch : other, attr);
            break;
        }
    }
}

void moveCursor(FuzzedDataProvider& in, TextScreen& screen) {
    // Now and then outside the screen, where it cannot be shown.
    screen.setCursor(in.ConsumeIntegral<std::uint8_t>() % (TextScreen::rows + 2),
                     in.ConsumeIntegral<std::uint8_t>() % (TextScreen::cols + 2));
    const auto how = in.ConsumeIntegral<std::uint8_t>();
    screen.showCursor(how & 3);
    screen.setCursorShape(static_cast<CursorShape>((how >> 2) % 3));
}

// What another program may leave on a terminal the writer has given away.
std::string strayOutput(FuzzedDataProvider& in, int cols) {
    std::string s;
    unsigned bits = in.ConsumeIntegral<std::uint8_t>();
    if (bits & 1) s += "\033[1;4;7;31;102m";
    if (bits & 2) s += "\033(0";
    if (bits & 4) s += "\033[2;3Hqqx";
    if (bits & 8) s += "\033[?25h";
    if (bits & 16) s += "\033[?25l";
    if (bits & 32) s += "\033[2 q";
    if (bits & 64) s += "\033[3;" + std::to_string(cols) + "Hz";  // waiting to wrap
    return s;
}

struct Terminal {
    TerminalTraits traits;
    const std::array<Glyph, 256>* glyphs = nullptr;
};

// Not instrumented for coverage: its loops over every cell say nothing about
// the writer and would only slow the search down.
NOT_SEARCHED void checkFrame(const ScreenWriter& writer, const TerminalModel& term,
                             const TextScreen& screen, const Terminal& terminal) {
    const TerminalTraits& t = writer.traits();
    check(term.error().empty(), term.error().c_str());
    const int top = writer.top(), left = writer.left();
    // The bottom-right cell of a terminal that would scroll and cannot switch
    // automatic margins off is never written.
    auto unwritable = [&t](int row, int col) {
        return t.lastCellScrolls && row == t.rows && col == t.cols;
    };
    for (int r = 1; r <= TextScreen::rows; ++r) {
        for (int c = 1; c <= TextScreen::cols; ++c) {
            if (unwritable(top + r, left + c) && t.autoWrapOff.empty()) continue;
            Cell cell = screen.cell(r, c);
            const TerminalModel::Shown& shown = term.at(top + r, left + c);
            const Glyph& want = (*terminal.glyphs)[cell.ch];
            check(shown.glyph == want.bytes, "wrong glyph", r, c);
            check(shown.lineDrawing == want.lineDrawing, "wrong character set", r, c);
            check(looksAlike(shown, want.bytes, expectedLook(cell.attr, t.colours)),
                  "wrong attribute", r, c);
        }
    }
    const int blankBackground = expectedLook(0x07, t.colours).bg;
    for (int row = 1; row <= t.rows; ++row) {
        for (int col = 1; col <= t.cols; ++col) {
            bool inside = row > top && row <= top + TextScreen::rows && col > left &&
                          col <= left + TextScreen::cols;
            if (inside || unwritable(row, col)) continue;
            const TerminalModel::Shown& shown = term.at(row, col);
            check(shown.glyph == " " && shown.look.bg == blankBackground, "margin not blank", row,
                  col);
        }
    }
    const bool visible =
        screen.cursorVisible() && TextScreen::inside(screen.cursorRow(), screen.cursorCol());
    check(term.cursorShown() == visible, "cursor shown or hidden wrongly");
    // Shown or hidden, a cursor on the screen stands at its place.
    if (TextScreen::inside(screen.cursorRow(), screen.cursorCol())) {
        check(!term.pending(), "cursor waiting to wrap");
        check(term.row() == top + screen.cursorRow() && term.col() == left + screen.cursorCol(),
              "cursor misplaced", term.row(), term.col());
    }
    if (visible) {
        if (!t.cursorShapes[0].empty()) {
            static constexpr int codes[] = {3, 5, 1};
            check(term.shape() == codes[static_cast<int>(screen.cursorShape())],
                  "wrong cursor shape");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    FuzzedDataProvider in(data, size);
    Terminal terminal;
    unsigned lineDrawingKind = 0;
    terminal.traits = pickTraits(in, lineDrawingKind);
    terminal.glyphs = &glyphsFor(terminal.traits, lineDrawingKind);
    const TerminalModel::Quirks quirks{terminal.traits.backColourErase,
                                       terminal.traits.lastCellScrolls};

    ScreenWriter writer(terminal.traits);
    TerminalModel term(terminal.traits.rows, terminal.traits.cols, quirks);
    TextScreen screen;
    // The first frame paints everything; the ones after it send differences.
    for (int step = 0; step < 256 && in.remaining_bytes() > 0; ++step) {
        const auto how = in.ConsumeIntegral<std::uint8_t>();
        for (int edits = how & 7; edits > 0; --edits) editScreen(in, screen);
        if (how & 8) moveCursor(in, screen);
        switch (how >> 4) {
            case 1:
                writer.forget();
                if (!writer.tooSmall()) term.feed(strayOutput(in, writer.traits().cols));
                break;
            case 2: {
                // Sometimes too small, down to a single cell.
                const auto bits = in.ConsumeIntegral<std::uint16_t>();
                const bool small = (bits & 3) == 0;
                const int rows = small ? 1 + (bits >> 2) % 30 : TextScreen::rows + (bits >> 2) % 8;
                const int cols = small ? 1 + (bits >> 7) % 90 : TextScreen::cols + (bits >> 5) % 41;
                writer.resize(rows, cols);
                term = TerminalModel(rows, cols, quirks);
                break;
            }
            default:
                break;
        }
        std::string out;
        if (writer.tooSmall()) {
            writer.frame(screen, out);
            check(out.empty(), "a frame on too small a terminal");
            writer.notice("Please enlarge the window", out);
            term.feed(out);
            check(term.error().empty(), term.error().c_str());
            check(!term.cursorShown(), "cursor shown with the notice");
            continue;
        }
        writer.frame(screen, out);
        term.feed(out);
        checkFrame(writer, term, screen, terminal);
    }
    return 0;
}
