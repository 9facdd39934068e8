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
#include "app/application_kinds.h"
#include "app/node_address.h"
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

// "MESSAGE, not 'VALUE'", or only the message when there is no value to quote.
std::string quoting(const std::string& message, const std::string& value) {
    if (value.empty()) return message;
    return message + ", not '" + shown(value) + "'";
}

std::string expected(const std::string& what, const std::string& value) {
    return quoting("expected " + what, value);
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

// The program writes none: a control byte typed is written as a blank.
bool holdsControlByte(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

std::string lineCountText(bool removalFile) {
    return std::to_string(removalFile ? removalLineCount : applicationLineCount);
}

// Lines 1 and 2.
void checkOpening(const OpeningValues& opening, std::vector<Problem>& problems) {
    const std::string date = trimBlanksAndTabs(opening.date);
    if (!isRealDate(date)) problems.push_back({1, expected("a date mm/dd/yy", date)});

    const std::string status = trimBlanksAndTabs(opening.status);
    const auto kind = kindOfStatus(status);
    if (!kind) {
        problems.push_back({2, expected("the status ADD, UPDATE or REMOVE", status)});
    } else if ((*kind == ApplicationKind::Removal) != opening.removalFile) {
        problems.push_back({2, "the status " + status + " is for a file of " +
                                   lineCountText(!opening.removalFile) + " lines, not " +
                                   lineCountText(opening.removalFile)});
    }
}

const RefusedValue* refusalOn(const ReadResult& read, std::size_t line) {
    for (const RefusedValue& refused : read.refusedValues)
        if (refused.line == line) return &refused;
    return nullptr;
}

// What is wrong with one value of lines 3 on, or nothing: the reader's
// refusal, then a control byte, then what the value's line needs. The value
// quoted is the file's own, without its padding; a password is never quoted.
template <class Record>
std::string valueProblem(const FileLine<Record>& line, std::string_view raw,
                         const RefusedValue* refused) {
    const std::string value = trimBlanksAndTabs(std::string(raw));
    const std::string quoted = line.content == Content::Password ? "" : value;
    if (refused) return quoting(refused->what, quoted);
    if (holdsControlByte(value)) return expected("no control byte", quoted);
    if (value.empty()) {
        if (line.required) return std::string(line.label) + " is empty: every application needs it";
        return {};
    }
    switch (line.content) {
        case Content::PhoneNumber:
            if (!isWholeOrNoNumber(line, raw))
                return expected("a phone number ###-###-#### or none", quoted);
            break;
        case Content::NodeAddress: {
            const std::optional<NodeAddress> address = parseNodeAddress(value);
            if (!address)
                return expected("a FidoNet address zone:net/node or zone:net/node.point", quoted);
            if (const std::string range = addressRangeProblem(*address); !range.empty())
                return "in the address '" + shown(value) + "', " + range;
            break;
        }
        case Content::Plain:
        case Content::Password:
            break;
    }
    return {};
}

// Every value the reader found the label for, each with its own problem.
template <class Record, std::size_t N>
void checkValues(const ReadResult& read, const std::array<FileLine<Record>, N>& table,
                 std::vector<Problem>& problems) {
    const std::vector<std::string>& values = read.opening->values;
    for (std::size_t i = 0; i < N && i < values.size(); ++i) {
        const std::size_t line = openingLineCount + i + 1;
        std::string problem = valueProblem(table[i], values[i], refusalOn(read, line));
        if (!problem.empty()) problems.push_back({line, std::move(problem)});
    }
}

// The ok line's BBS name and address, as the file holds them: an ok file
// has no control byte to hide.
template <class Record, std::size_t N>
std::string okLine(const std::string& name, const ReadResult& read,
                   const std::array<FileLine<Record>, N>& table, const std::string& own) {
    const OpeningValues& opening = *read.opening;
    const auto value = [&](std::size_t index) {
        return shown(trimBlanksAndTabs(opening.values.at(index)));
    };
    const ApplicationKind kind = *kindOfStatus(trimBlanksAndTabs(opening.status));
    std::string line = shownName(name) + ": ok (" + kindName(kind) + ", " +
                       value(indexOfMember<&Record::bbsName>(table)) + ", " +
                       value(indexOfMember<&Record::fidonetAddress>(table)) + ")";
    if (name == "-") return line;
    // The file's name is its last part: a coordinator checks a folder by its path.
    if (name.substr(name.rfind('/') + 1) != own)
        line += " (named " + visibleText(own) + " by its values)";
    return line;
}

std::string okLine(const std::string& name, const ReadResult& read) {
    const OpenedApplication& opened = *read.opened;
    if (opened.removalFile)
        return okLine(name, read, removalLines(), removalFileName(opened.removal));
    return okLine(name, read, applicationLines(), applicationFileName(opened.application));
}

bool writeLine(const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
           std::fputc('\n', stdout) != EOF;
}

}  // namespace

std::string shownName(const std::string& name) {
    return name.empty() ? "''" : visibleText(name);
}

CheckResult checkApplication(const std::string& name, const ReadResult& read) {
    std::vector<Problem> problems;
    if (read.opening) {
        checkOpening(*read.opening, problems);
        if (read.opening->removalFile)
            checkValues(read, removalLines(), problems);
        else
            checkValues(read, applicationLines(), problems);
    }
    // A fault of the whole file, or a line without its label: the values refused are told above.
    if (!read.opened && (!read.opening || !refusalOn(read, read.errorLine)))
        problems.push_back({read.errorLine, read.error});

    CheckResult result;
    if (problems.empty()) {
        result.ok = true;
        result.lines.push_back(okLine(name, read));
        return result;
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    const std::string fileName = shownName(name);
    for (const Problem& problem : problems) {
        result.problemLines.push_back(problem.line);
        if (problem.line == 0)
            result.lines.push_back(fileName + ": " + problem.what);
        else
            result.lines.push_back(fileName + ":" + std::to_string(problem.line) + ": " +
                                   problem.what);
    }
    return result;
}

int runCheck(const std::vector<std::string>& files) {
    bool allOk = true;
    for (const std::string& file : files) {
        const ReadResult read = readNamedApplicationFile(file);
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
