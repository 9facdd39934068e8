#pragma once
// What the two form tests share: a form run on a scripted terminal with a
// fixed date, each test in a fresh directory of its own (a form writes into
// the current one), and ways to read back the screen and the saved file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "file_lines.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/scripted_terminal.h"
#include "text/clock.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "working_folder.h"

namespace formtest {

namespace fs = std::filesystem;

// A key, or a left click on a screen cell when row is not 0.
struct Input {
    Key key = 0;
    int row = 0, col = 0;
};
inline Input click(int row, int col) {
    return {keys::mouseLeft, row, col};
}
inline Input ch(char c) {
    return {keyForChar(static_cast<std::uint8_t>(c))};
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Screen columns `from` to `to` of a row, as UTF-8.
inline std::string utf8Row(const TextScreen& s, int row, int from, int to) {
    return cp437ToUtf8(s.rowText(row).substr(from - 1, to - from + 1));
}

using filelines::fileOf;
using filelines::openingApplication;
using filelines::openingRemoval;
using filelines::with;

// The STATE field's list is up over the application form.
inline bool stateListOpen(const TextScreen& s) {
    return s.rowText(7).substr(36, 8) == " STATES ";
}

// A screen cell, as a cursor position.
struct Spot {
    int row, col;
    bool operator==(const Spot&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, Spot s) {
    return os << s.row << "," << s.col;
}
inline Spot cursorOf(const TextScreen& s) {
    return {s.cursorRow(), s.cursorCol()};
}

template <class Terminal>
struct FormFixture : ::testing::Test {
    explicit FormFixture(bool mouse = false) : terminal(mouse) {}

    WorkingFolder folder;
    const fs::path& dir = folder.path();
    Terminal terminal;
    Console console{terminal};
    KeyDispatchers dispatchers{console};
    FixedClock clock{{1993, 12, 21}};
    AppContext context{console, dispatchers, clock};

    std::vector<std::string> files() const { return folder.files(); }
    // The screen when key `index` (from 0) was read.
    const TextScreen& atKey(std::size_t index) const { return terminal.frames().at(index); }
};

}  // namespace formtest
