#include "app/application_check.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/application_file.h"
#include "app/application_file_lines.h"
#include "app/files_written.h"
#include "text/cp437.h"
#include "text/date_time.h"
#include "text/strings.h"
#include "text/visible_text.h"

namespace {

using namespace applicationfile;

struct Problem {
    std::size_t line;  // 0: the file as a whole
    std::string what;
};

// A value from the file as the form shows it (the code page 437 glyph of a
// byte above 127), with control bytes as escapes, so it never acts on the
// terminal it is printed on.
std::string shown(std::string_view cp437) {
    std::string text;
    for (char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80)
            text += c;
        else
            text += utf8(cp437ToUnicode(byte));
    }
    return visibleText(text);
}

// "expected WHAT, not 'VALUE'", or only "expected WHAT" when the line has no value.
std::string expected(const std::string& what, const std::string& value) {
    if (value.empty()) return "expected " + what;
    return "expected " + what + ", not '" + shown(value) + "'";
}

bool digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// mm/dd/yy, as the form's date is written. The year has no century, so a
// date that is real in either the 1900s or the 2000s is (29 February 00).
bool isRealDate(std::string_view text) {
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') return false;
    const std::string_view mm = text.substr(0, 2), dd = text.substr(3, 2), yy = text.substr(6, 2);
    if (!digits(mm) || !digits(dd) || !digits(yy)) return false;
    const auto number = [](std::string_view two) { return (two[0] - '0') * 10 + (two[1] - '0'); };
    const int month = number(mm), day = number(dd), year = number(yy);
    return isValidDate(day, month, 1900 + year) || isValidDate(day, month, 2000 + year);
}

// zone:net/node, or zone:net/node.point: digits only in each.
bool isAddress(std::string_view text) {
    const std::size_t colon = text.find(':'), slash = text.find('/');
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon)
        return false;
    std::string_view node = text.substr(slash + 1);
    if (const std::size_t dot = node.find('.'); dot != std::string_view::npos) {
        if (!digits(node.substr(dot + 1))) return false;
        node = node.substr(0, dot);
    }
    return digits(text.substr(0, colon)) && digits(text.substr(colon + 1, slash - colon - 1)) &&
           digits(node);
}

// The blanks and tabs around a value are its padding, as the reader takes
// them before and after a label; any other control byte is part of the
// value, so that it shows.
std::string withoutPadding(std::string_view value) {
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(value.substr(first, value.find_last_not_of(" \t") - first + 1));
}

// Lines 1 and 2.
void checkOpening(const OpeningValues& opening, std::vector<Problem>& problems) {
    const std::string date = withoutPadding(opening.date);
    if (!isRealDate(date)) problems.push_back({1, expected("a date mm/dd/yy", date)});

    const std::string status = withoutPadding(opening.status);
    const auto kind = kindOfStatus(status);
    if (!kind) {
        problems.push_back({2, expected("the status ADD, UPDATE or REMOVE", status)});
    } else if ((*kind == ApplicationKind::Removal) != opening.removalFile) {
        problems.push_back({2, "the status " + status + " is for a file of " +
                                   (opening.removalFile ? "21" : "9") + " lines, not " +
                                   (opening.removalFile ? "9" : "21")});
    }
}

// The four values no entry goes without, on each line the reader found its
// label for, the one it refused aside (its own message stands). The file's
// own bytes are quoted, so a control byte shows.
template <class Record, std::size_t N>
void checkValues(const OpeningValues& opening, std::size_t refusedLine,
                 const std::array<FileLine<Record>, N>& table, std::vector<Problem>& problems) {
    for (std::size_t i = 0; i < N && i < opening.values.size(); ++i) {
        const std::string_view label = table[i].label;
        const bool address = label == "FIDONET ADDRESS";
        if (!address && label != "BBS NAME" && label != "SYSOP NAME" && label != "SYSTEM PASSWORD")
            continue;
        const std::size_t line = openingLineCount + i + 1;
        if (line == refusedLine) continue;
        const std::string value = valueAsStored(opening.values[i]);
        if (value.empty())
            problems.push_back(
                {line, std::string(label) + " is empty: every application needs it"});
        else if (address && !isAddress(value))
            problems.push_back(
                {line, expected("a FidoNet address zone:net/node or zone:net/node.point",
                                withoutPadding(opening.values[i]))});
    }
}

// The ok line's BBS name and address, as the program would write them again.
template <class Record, std::size_t N>
std::string okValue(const Record& record, const std::array<FileLine<Record>, N>& table,
                    std::string_view label) {
    for (const FileLine<Record>& entry : table)
        if (entry.label == label) return trimBlankLike(makeValue(entry, record));
    return {};
}

std::string okLine(const std::string& name, const ReadResult& read) {
    const OpenedApplication& opened = *read.opened;
    const ApplicationKind kind = *kindOfStatus(withoutPadding(read.opening->status));
    const auto value = [&](std::string_view label) {
        return shown(opened.removalFile ? okValue(opened.removal, removalLines(), label)
                                        : okValue(opened.application, applicationLines(), label));
    };
    std::string line = visibleText(name) + ": ok (" + kindName(kind) + ", " + value("BBS NAME") +
                       ", " + value("FIDONET ADDRESS") + ")";
    if (name == "-") return line;
    const std::string own = opened.removalFile ? removalFileName(opened.removal)
                                               : applicationFileName(opened.application);
    // The file's name is its last part: a coordinator checks a folder by its path.
    if (name.substr(name.rfind('/') + 1) != own)
        line += " (named " + visibleText(own) + " by its values)";
    return line;
}

bool writeLine(const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
           std::fputc('\n', stdout) != EOF;
}

}  // namespace

CheckResult checkApplication(const std::string& name, const ReadResult& read) {
    std::vector<Problem> problems;
    if (read.opening) {
        checkOpening(*read.opening, problems);
        if (read.opening->removalFile)
            checkValues(*read.opening, read.errorLine, removalLines(), problems);
        else
            checkValues(*read.opening, read.errorLine, applicationLines(), problems);
    }
    if (!read.opened) problems.push_back({read.errorLine, read.error});

    CheckResult result;
    if (problems.empty()) {
        result.ok = true;
        result.lines.push_back(okLine(name, read));
        return result;
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    const std::string shownName = visibleText(name);
    for (const Problem& problem : problems) {
        if (problem.line == 0)
            result.lines.push_back(shownName + ": " + problem.what);
        else
            result.lines.push_back(shownName + ":" + std::to_string(problem.line) + ": " +
                                   problem.what);
    }
    return result;
}

int runCheck(const std::vector<std::string>& files) {
    bool allOk = true;
    for (const std::string& file : files) {
        const ReadResult read =
            file == "-" ? readApplicationFile(STDIN_FILENO) : readApplicationFile(file);
        const CheckResult result = checkApplication(file, read);
        allOk = allOk && result.ok;
        for (const std::string& line : result.lines) {
            if (!writeLine(line)) {
                (void)std::fprintf(stderr, "brelta: cannot write the results: %s\n",
                                   std::strerror(errno));
                return 2;
            }
        }
    }
    if (std::fflush(stdout) != 0) {
        (void)std::fprintf(stderr, "brelta: cannot write the results: %s\n", std::strerror(errno));
        return 2;
    }
    return allOk ? 0 : 1;
}
