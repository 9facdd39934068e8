#include "app/application_file_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "app/application_file_lines.h"
#include "system/file_descriptor.h"

namespace {

using namespace applicationfile;

// Far more than 21 lines can hold: anything longer is no application file,
// and is not read on into memory.
constexpr std::size_t maxFileSize = std::size_t{64} * 1024;

struct Line {
    std::size_t number;  // from 1
    std::string_view text;
};

// A DOS editor may end the file with this byte after the last line.
constexpr char dosEndOfFile = '\x1a';

// Lines ended by LF, CR LF or CR CR LF; the last one may lack its end.
std::vector<Line> splitLines(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == dosEndOfFile) bytes.remove_suffix(1);
    std::vector<Line> lines;
    std::size_t number = 1;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        // A mail gateway may turn CR LF into CR CR LF.
        for (int cr = 0; cr < 2 && !text.empty() && text.back() == '\r'; ++cr)
            text.remove_suffix(1);
        lines.push_back({number++, text});
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    // Blank lines after the last one are no part of the file: an editor may add them.
    while (!lines.empty() && lines.back().text.find_first_not_of(" \t") == std::string_view::npos)
        lines.pop_back();
    return lines;
}

// What stops the file from being used, and the line it is on (0 for the
// file as a whole); nothing when `what` is empty.
struct Fault {
    std::size_t line = 0;
    std::string what;
};

Fault lineError(const Line& line, std::string what) {
    return {line.number, std::move(what)};
}

ReadResult refused(Fault fault, std::optional<OpeningValues> opening = std::nullopt,
                   std::vector<RefusedValue> refusedValues = {}) {
    ReadResult result;
    result.opening = std::move(opening);
    result.error = std::move(fault.what);
    result.errorLine = fault.line;
    result.refusedValues = std::move(refusedValues);
    return result;
}

// The value before the line's label, or nothing when the label is not
// there. Blanks and tabs after the label (an editor may leave them) do not count.
std::optional<std::string_view> valueOf(const Line& line, std::string_view label) {
    std::string_view text = line.text;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const std::string full = std::string(labelMark) + std::string(label);
    if (text.size() < full.size() || text.substr(text.size() - full.size()) != full)
        return std::nullopt;
    return text.substr(0, text.size() - full.size());
}

Fault expectedLabel(const Line& line, std::string_view label) {
    return lineError(line,
                     "expected the label '" + std::string(labelMark) + std::string(label) + "'");
}

// The file's lines 3 on, each checked against its label in `table`, up to
// the first without its label.
template <std::size_t N, class Record>
Fault readValues(const std::vector<Line>& lines, const std::array<FileLine<Record>, N>& table,
                 std::vector<std::string_view>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        const Line& line = lines[openingLineCount + i];
        const auto value = valueOf(line, table[i].label);
        if (!value) return expectedLabel(line, table[i].label);
        values.push_back(*value);
    }
    return {};
}

// Stores every value whose label the record's table has too, so the removal
// form takes its seven from a full file and the full form seven from a
// removal file (HUB ADDRESS feeds either form's hub field). Each value is
// tried, and each one refused is added to `refused` in line order.
template <std::size_t N, std::size_t M, class Record, class FileRecord>
void storeInto(Record& record, const std::array<FileLine<Record>, N>& table,
               const std::array<FileLine<FileRecord>, M>& fileTable,
               const std::vector<std::string_view>& values, std::vector<RefusedValue>& refused) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (const FileLine<Record>& entry : table) {
            if (std::string_view(fileTable[i].label) != entry.label) continue;
            std::string error = storeValue(entry, record, values[i]);
            if (!error.empty()) refused.push_back({openingLineCount + i + 1, std::move(error)});
        }
    }
}

template <std::size_t M, class FileRecord>
ReadResult load(const std::vector<Line>& lines, const std::array<FileLine<FileRecord>, M>& table,
                OpeningValues opening) {
    const bool removalFile = opening.removalFile;
    std::vector<std::string_view> values;
    const Fault labelFault = readValues(lines, table, values);
    opening.values.assign(values.begin(), values.end());

    OpenedApplication opened;
    opened.removalFile = removalFile;
    clearRemovalRecord(opened.removal);
    initApplicationRecord(opened.application);
    // The file's own kind first, so an error names the record it came for;
    // the other takes the same values through the same pictures.
    std::vector<RefusedValue> refusedValues;
    if (removalFile)
        storeInto(opened.removal, removalLines(), table, values, refusedValues);
    else
        storeInto(opened.application, applicationLines(), table, values, refusedValues);
    if (labelFault.what.empty() && refusedValues.empty()) {
        if (removalFile)
            storeInto(opened.application, applicationLines(), table, values, refusedValues);
        else
            storeInto(opened.removal, removalLines(), table, values, refusedValues);
    }
    if (!labelFault.what.empty() || !refusedValues.empty()) {
        Fault first = labelFault;
        if (first.what.empty()) first = {refusedValues.front().line, refusedValues.front().what};
        return refused(std::move(first), std::move(opening), std::move(refusedValues));
    }
    ReadResult result;
    result.opened = opened;
    result.opening = std::move(opening);
    return result;
}

}  // namespace

std::string errorText(const ReadResult& result) {
    if (result.errorLine == 0) return result.error;
    return "line " + std::to_string(result.errorLine) + ": " + result.error;
}

ReadResult parseApplicationFile(std::string_view bytes) {
    const std::vector<Line> lines = splitLines(bytes);
    if (lines.size() != removalLineCount && lines.size() != applicationLineCount)
        return refused({0, "expected " + std::to_string(removalLineCount) + " or " +
                               std::to_string(applicationLineCount) + " lines, not " +
                               std::to_string(lines.size())});
    const auto date = valueOf(lines[0], dateLabel);
    if (!date) return refused(expectedLabel(lines[0], dateLabel));
    const auto status = valueOf(lines[1], statusLabel);
    if (!status) return refused(expectedLabel(lines[1], statusLabel));
    OpeningValues opening;
    opening.date = *date;
    opening.status = *status;
    opening.removalFile = lines.size() == removalLineCount;
    if (opening.removalFile) return load(lines, removalLines(), std::move(opening));
    return load(lines, applicationLines(), std::move(opening));
}

ReadResult readApplicationFile(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return refused({0, std::strerror(errno)});
    return readApplicationFile(fd.get());
}

ReadResult readApplicationFile(int fd) {
    std::string bytes;
    char buffer[8192];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > maxFileSize) break;
    }
    if (error != 0) return refused({0, std::strerror(error)});
    if (bytes.size() > maxFileSize) return refused({0, "too large for an application file"});
    return parseApplicationFile(bytes);
}

ReadResult readNamedApplicationFile(const std::string& name) {
    return name == "-" ? readApplicationFile(STDIN_FILENO) : readApplicationFile(name);
}
