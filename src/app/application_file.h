#pragma once
// The application file: one line per item, the value padded to 35 columns
// and then its label, each line ended by CR LF, in code page 437. The name
// comes from two phonetic keys of the entered data, plus ".ZVN".
//
// The name functions give the name as it is on disk: a byte of 127 or above
// (only a key's first character can be one) is written as the UTF-8 of its
// code page 437 glyph, so a listing shows what the operator typed.
// The line functions give each line without its CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "app/safe_save.h"

class Clock;

std::string removalFileName(const RemovalRecord& record);
std::vector<std::string> removalFileLines(const RemovalRecord& record, const std::string& today);

// The status line's value: "ADD" for New, "UPDATE" for Update, "REMOVE" for Removal.
const char* statusText(ApplicationKind kind);
// The kind whose status line reads `status`, if any.
std::optional<ApplicationKind> kindOfStatus(std::string_view status);

std::string applicationFileName(const ApplicationRecord& record);
// The status line reads statusText(kind).
std::vector<std::string> applicationFileLines(const ApplicationRecord& record, ApplicationKind kind,
                                              const std::string& today);

// Write the file into the current directory by saveFile, replacing one of the
// same name unless that one is read-only. Owner read and write only (it holds
// the password).
SaveResult writeRemovalFile(const RemovalRecord& record, const Clock& clock);
SaveResult writeApplicationFile(const ApplicationRecord& record, ApplicationKind kind,
                                const Clock& clock);

// The same file as a draft, under draftName() of the file's name.
SaveResult writeRemovalDraft(const RemovalRecord& record, const Clock& clock);
SaveResult writeApplicationDraft(const ApplicationRecord& record, ApplicationKind kind,
                                 const Clock& clock);
