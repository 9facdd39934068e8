#pragma once
// The coordinator's side of the application file: can a file received by
// mail be entered into the network's list? The reader's rules (what
// `brelta FILE` refuses), for every value, and what every application
// needs: a status the number of lines agrees with, a real date, the four
// values no entry goes without, no control byte in any value, phone
// numbers whole or none, and addresses of the zone:net/node shape with
// their numbers in the nodelist's ranges.

#include <cstddef>
#include <string>
#include <vector>

#include "app/application_file_reader.h"

struct CheckResult {
    bool ok = false;
    // Without their line ends: "NAME: ok (KIND, BBS NAME, ADDRESS)", with
    // " (named X.ZVN by its values)" when the file's own name is another;
    // or one "NAME:LINE: MESSAGE" per problem in line order ("NAME: MESSAGE"
    // for a fault of the file as a whole). Names and values are printable.
    std::vector<std::string> lines;
    // The line of each problem, in the same order (0: the file as a whole).
    std::vector<std::size_t> problemLines;
};

// A file's name as the result lines show it: printable, and '' when empty.
std::string shownName(const std::string& name);

// The result for a file read under `name` ("-" for standard input, which
// has no name of its own to compare).
CheckResult checkApplication(const std::string& name, const ReadResult& read);

// Reads and checks each file in turn ("-" is standard input) and prints its
// lines on standard output. 0 when every file is ok, 1 when any is not, 2
// when the results could not be written.
int runCheck(const std::vector<std::string>& files);
