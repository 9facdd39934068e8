#pragma once
// Reads an application file as the program writes it, so that a form can
// open with what was saved before: 9 lines (a removal) or 21 (a new or an
// update application), each the value padded to 35 columns and then its
// label, ended by CR LF or LF (or CR CR LF, as some mail gateways write
// it). The date and status lines are checked by label only (the kind of the
// next file comes from the menu); their values, and every line's as the
// file holds it, are handed back for a check of the file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"

// What each form opens with: the file's values stored into the record as
// typing them would store them, the other members at their initial values.
struct OpenedApplication {
    bool removalFile = false;  // 9 lines rather than 21
    RemovalRecord removal{};
    ApplicationRecord application{};
};

// The values of the first two lines, everything before their labels, once
// the file has 9 or 21 lines and both labels: the forms take neither, a
// check of the file does. So does it take the values of lines 3 on as the
// file holds them, up to the first line without its label, even when
// values are refused: a check tells every problem, not only the first.
struct OpeningValues {
    std::string date, status;
    bool removalFile = false;
    std::vector<std::string> values;  // lines 3 on, everything before their labels
};

// A value of lines 3 on that cannot be stored, and why.
struct RefusedValue {
    std::size_t line;  // from 1
    std::string what;
};

struct ReadResult {
    std::optional<OpenedApplication> opened;
    std::optional<OpeningValues> opening;
    // Why the file cannot be used: the system's words, or what is wrong with
    // line errorLine (from 1; 0 when it is the file as a whole). A line
    // without its label comes first, then the first value refused.
    std::string error;
    std::size_t errorLine = 0;
    // Every value refused, in line order: the forms tell the first, a check
    // of the file tells them all.
    std::vector<RefusedValue> refusedValues;
};

// The error as one line tells it: "line N: ..." or the file's whole fault.
std::string errorText(const ReadResult& result);

// The bytes of a file, in code page 437.
ReadResult parseApplicationFile(std::string_view bytes);
// Reads the file at path (never changing it) and parses it.
ReadResult readApplicationFile(const std::string& path);
// The same from a descriptor already open, such as standard input; it stays open.
ReadResult readApplicationFile(int fd);
// A file as a command line names it: "-" is standard input.
ReadResult readNamedApplicationFile(const std::string& name);
