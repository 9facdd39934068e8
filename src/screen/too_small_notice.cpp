/*
 * Picks the first wording whose words all fit the width and whose wrapped lines fit the height.
 * The wordings are tried in table order, so the table must stay sorted from longest to shortest.
 * The last one is also the fallback, cut to whatever room there is.
 */
#include "screen/too_small_notice.h"

#include <algorithm>
#include <string_view>

namespace {

// Longest first. A '_' is a blank that never breaks a line.
constexpr std::string_view texts[] = {
    "Brelta needs a terminal of at least 80_x_25 (Ctrl-C_quits)",
    "Brelta needs 80_x_25 (Ctrl-C_quits)",
    "Needs 80_x_25, Ctrl-C_quits",
    "80x25; Ctrl-C quits",
};

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string word(text.substr(start, end - start));
        // Done after the split, so "80_x_25" stays one word and comes out as "80 x 25".
        std::replace(word.begin(), word.end(), '_', ' ');
        out.push_back(word);
        start = end + 1;
    }
    return out;
}

// Words filled into lines of at most width characters; a word longer than
// the line is cut.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    for (std::string word : words(text)) {
        word.resize(std::min(word.size(), width));
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= width)
            lines.back() += " " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

bool fits(std::string_view text, std::size_t width, std::size_t rows) {
    // wrapped would cut a long word silently, so such a wording is ruled out first.
    for (const std::string& w : words(text))
        if (w.size() > width) return false;
    return wrapped(text, width).size() <= rows;
}

}  // namespace

std::vector<std::string> tooSmallNoticeLines(int rows, int cols) {
    if (rows <= 0 || cols <= 0) return {};
    const auto height = static_cast<std::size_t>(rows);
    const auto width = static_cast<std::size_t>(std::max(cols - 1, 1));
    for (std::string_view text : texts)
        if (fits(text, width, height)) return wrapped(text, width);
    // Reached when even the shortest wording does not fit: 7 columns and 2 rows leave a width of
    // 6, where its three lines are cut to two.
    std::vector<std::string> lines = wrapped(texts[std::size(texts) - 1], width);
    lines.resize(std::min(lines.size(), height));
    return lines;
}
