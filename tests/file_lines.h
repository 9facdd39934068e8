#pragma once
// The application file's lines as the tests write them out, unit and
// end-to-end tests alike: the labels of both files in order, written here
// once by hand (never taken from the program under test), the files of a
// form saved as it opens and of last year's application, and files made of
// (value, label) lines. Standard library only: the end-to-end tests build
// without the program's libraries.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace filelines {

using Line = std::pair<std::string, std::string>;  // value, label
using Lines = std::vector<Line>;

inline const std::vector<std::string> removalLabels = {
    "APPLICATION DATE", "APP STATUS",         "BBS NAME",        "SYSOP NAME",  "FIDONET ADDRESS",
    "BBS PHONE NUMBER", "VOICE PHONE NUMBER", "SYSTEM PASSWORD", "HUB ADDRESS",
};

inline const std::vector<std::string> applicationLabels = {
    "APPLICATION DATE",
    "APP STATUS",
    "BBS NAME",
    "SYSOP NAME",
    "FIDONET ADDRESS",
    "BBS PHONE NUMBER",
    "VOICE PHONE NUMBER",
    "CITY",
    "CLOSEST LARGE CITY",
    "STATE",
    "COUNTRY",
    "MAXIMUM BAUD RATE",
    "BBS HOURS START",
    "BBS HOURS END",
    "FILE REQUEST HOURS START",
    "FILE REQUEST HOURS END",
    "MAILER SOFTWARE",
    "SYSTEM PASSWORD",
    "JOIN TIRVO",
    "JOIN ZUVAN",
    "HUB ADDRESS",
};

// Values in file order under their labels: 9 make a removal file, 21 a
// new or update file.
inline Lines labelled(const std::vector<std::string>& values) {
    const std::vector<std::string>& labels =
        values.size() == removalLabels.size() ? removalLabels : applicationLabels;
    Lines lines;
    for (std::size_t i = 0; i < values.size() && i < labels.size(); ++i)
        lines.emplace_back(values[i], labels[i]);
    return lines;
}

// `lines` with the value of each label in `changes` replaced.
inline Lines with(Lines lines, const Lines& changes) {
    for (const auto& [value, label] : changes)
        for (Line& line : lines)
            if (line.second == label) line.first = value;
    return lines;
}

// The removal form saved as it opens.
inline Lines openingRemoval(const std::string& date) {
    return labelled({date, "REMOVE", "", "", "", "", "", "", ""});
}

// The full form saved as it opens: COUNTRY, the hours and the two flags
// have initial values.
inline Lines openingApplication(const std::string& date, const std::string& status) {
    return labelled({date, status,  "",      "",      "",      "", "", "",      "",      "", "USA",
                     "",   "00:00", "23:59", "00:00", "23:59", "", "", "FALSE", "FALSE", ""});
}

// Last year's update application of a system: the file the reopening and
// checking tests start from.
inline const Lines lastYearLines = labelled({
    "12/21/25", "UPDATE",   "STARPORT",  "JANE DOE", "1:105/42", "503-555-1111", "-   -",
    "PORTLAND", "PORTLAND", "OR Oregon", "USA",      "14400",    "08:30",        "  :  ",
    "01:00",    "06:00",    "BINKLEY",   "ORBIT",    "TRUE",     "FALSE",        "1:105/1",
});

// An application file from its lines: each value padded to 35 columns, then
// ": " and the label, ended by CR LF.
inline std::string fileOf(const Lines& lines) {
    std::string out;
    for (const auto& [value, label] : lines) {
        out += value;
        out.append(35 - std::min<std::size_t>(value.size(), 35), ' ');
        out += ": ";
        out += label;
        out += "\r\n";
    }
    return out;
}

}  // namespace filelines
