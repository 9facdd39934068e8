#pragma once
// The three kinds of application, each with the word its file's status line
// holds and the name it goes by in the program's messages: one table, which
// the writer, the list of files written and the check all read.

#include <array>
#include <optional>
#include <string_view>

#include "app/records.h"

struct KindEntry {
    ApplicationKind kind;
    const char* status;  // the status line's value
    const char* name;    // in "Wrote ..." and the check's ok line
};

inline constexpr std::array<KindEntry, 3> applicationKinds = {{
    {ApplicationKind::New, "ADD", "new application"},
    {ApplicationKind::Update, "UPDATE", "update application"},
    {ApplicationKind::Removal, "REMOVE", "removal application"},
}};

// "ADD" for New, "UPDATE" for Update, "REMOVE" for Removal.
const char* statusText(ApplicationKind kind);
// "new application", "update application" or "removal application".
const char* kindName(ApplicationKind kind);
// The kind whose status line the writer writes as `status`, exactly.
std::optional<ApplicationKind> kindOfStatus(std::string_view status);
