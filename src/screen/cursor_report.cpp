/*
 * Tries a full parse at each ESC [ in the buffer and erases only what matches, so other bytes keep
 * their order.
 */
#include "screen/cursor_report.h"

#include <cstddef>

namespace {

// Reads a run of digits at `at` (at most 5: rows and columns are small).
bool digits(const std::string& s, std::size_t& at, int& value) {
    const std::size_t from = at;
    value = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && at - from < 5)
        value = value * 10 + (s[at++] - '0');
    return at > from;
}

}  // namespace

std::vector<int> takeCursorReports(std::string& bytes) {
    std::vector<int> columns;
    std::size_t i = 0;
    while ((i = bytes.find("\033[", i)) != std::string::npos) {
        std::size_t at = i + 2;
        int row = 0, col = 0;
        // For ESC [ 12;40R, ++at steps past the semicolon and col becomes 40; a sixth digit in
        // either number fails the match.
        const bool whole = digits(bytes, at, row) && at < bytes.size() && bytes[at] == ';' &&
                           digits(bytes, ++at, col) && at < bytes.size() && bytes[at] == 'R';
        if (whole) {
            columns.push_back(col);
            // i now indexes the byte after the report, so one following directly is found too.
            bytes.erase(i, at + 1 - i);
        } else {
            ++i;
        }
    }
    return columns;
}
