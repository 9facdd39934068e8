#pragma once
// Reads an application file as the program writes it, so that a form can
// open with what was saved before: 9 lines (a removal) or 21 (a new or an
// update application), each the value padded to 35 columns and then its
// label, ended by CR LF or LF. The date and status lines are checked by
// label only; the kind of the next file comes from the menu.

#include <optional>
#include <string>
#include <string_view>

#include "app/records.h"

// What each form opens with: the file's values stored into the record as
// typing them would store them, the other members at their initial values.
struct OpenedApplication {
    bool removalFile = false;  // 9 lines rather than 21
    RemovalRecord removal{};
    ApplicationRecord application{};
};

struct ReadResult {
    std::optional<OpenedApplication> opened;
    // Why the file cannot be used: the system's words, or "line N: ...".
    std::string error;
};

// The bytes of a file, in code page 437.
ReadResult parseApplicationFile(std::string_view bytes);
// Reads the file at path (never changing it) and parses it.
ReadResult readApplicationFile(const std::string& path);
