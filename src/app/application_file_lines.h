#pragma once
// The lines of the application file, as one table for the writer and the
// reader: each line's label, the record member it holds and the picture of
// the form field that member is typed into. The writer makes a value from
// the member; the reader stores a value into it through that picture, just
// as typing it into the field would, so what is read writes back the same.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/records.h"
#include "text/fixed_string.h"

namespace applicationfile {

// Every label starts at this column's right: value padded to 35, then ": " and the label.
inline constexpr int valueWidth = 35;
inline constexpr std::string_view labelMark = ": ";
inline constexpr const char* datePicture = "mm/dd/yy";

// The two lines both files open with; they are written, never read back.
inline constexpr const char* dateLabel = "APPLICATION DATE";
inline constexpr const char* statusLabel = "APP STATUS";
inline constexpr std::size_t openingLineCount = 2;

enum class ValueKind {
    Text,  // a string member, written without its leading blanks
    Time,  // "hh:mm", or "  :  " for no time
    Flag,  // "TRUE" or "FALSE"
};

template <class Record>
struct FileLine {
    const char* label;
    ValueKind kind;
    const char* picture;  // of the form field bound to the member
    StringSlot (*text)(Record&) = nullptr;
    std::int32_t Record::*time = nullptr;
    std::uint8_t Record::*flag = nullptr;
};

// Lines 3 to 9 of a removal file and 3 to 21 of a new or update file, in order.
const std::array<FileLine<RemovalRecord>, 7>& removalLines();
const std::array<FileLine<ApplicationRecord>, 19>& applicationLines();

// A whole line without its line end.
std::string fileLine(std::string_view value, std::string_view label);

// The value the line of `line` shows for the record.
std::string makeValue(const FileLine<RemovalRecord>& line, const RemovalRecord& record);
std::string makeValue(const FileLine<ApplicationRecord>& line, const ApplicationRecord& record);

// A text or flag value as the reader takes it: a control byte reads as a
// blank, and the blanks around the value are padding.
std::string valueAsStored(std::string_view raw);

// Stores a value read from a file into the record member, as typing it into
// the member's field stores it. Empty, or why the value cannot be stored.
std::string storeValue(const FileLine<RemovalRecord>& line, RemovalRecord& record,
                       std::string_view value);
std::string storeValue(const FileLine<ApplicationRecord>& line, ApplicationRecord& record,
                       std::string_view value);

}  // namespace applicationfile
