#pragma once
// The lines of the application file, as one table for the writer and the
// reader: each line's label, the record member it holds and the picture of
// the form field that member is typed into. The writer makes a value from
// the member; the reader stores a value into it through that picture, just
// as typing it into the field would, so what is read writes back the same.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

// What a value means to a check of the file, beyond what the reader takes.
enum class Content {
    Plain,
    PhoneNumber,  // a digit in every digit place of the picture, or in none
    NodeAddress,  // zone:net/node or zone:net/node.point, when there is one
    Password,     // never shown
};

// Whether an application can go without the value (the table's "required" column).
enum class Need { Optional, Required };

template <class Record>
struct FileLine {
    const char* label;
    ValueKind kind;
    const char* picture;  // of the form field bound to the member
    StringSlot (*text)(Record&) = nullptr;
    std::int32_t Record::*time = nullptr;
    std::uint8_t Record::*flag = nullptr;
    bool required = false;  // no application goes without it
    Content content = Content::Plain;
};

// The slot of a string member, the `text` of its line: a line is found by
// the member it holds through this function's address.
template <class Record, auto Member>
StringSlot slotOf(Record& record) {
    return record.*Member;
}

// Lines 3 to 9 of a removal file and 3 to 21 of a new or update file, in
// order. Both open with the five contact lines, BBS NAME to VOICE PHONE
// NUMBER, which are the five fields both forms open with, in that order.
using RemovalLines = std::array<FileLine<RemovalRecord>, 7>;
using ApplicationLines = std::array<FileLine<ApplicationRecord>, 19>;
const RemovalLines& removalLines();
const ApplicationLines& applicationLines();
inline const RemovalLines& linesOf(const RemovalRecord&) {
    return removalLines();
}
inline const ApplicationLines& linesOf(const ApplicationRecord&) {
    return applicationLines();
}
inline constexpr std::size_t contactLineCount = 5;  // BBS NAME to VOICE PHONE NUMBER

// The whole file's lines: the two opening ones and the table's.
inline constexpr std::size_t removalLineCount = openingLineCount + std::tuple_size_v<RemovalLines>;
inline constexpr std::size_t applicationLineCount =
    openingLineCount + std::tuple_size_v<ApplicationLines>;
static_assert(removalLineCount == 9 && applicationLineCount == 21,
              "a removal file has 9 lines and a new or update file 21");

// The index in `lines` of the line that holds the string member `Member`.
template <auto Member, class Record, std::size_t N>
std::size_t indexOfMember(const std::array<FileLine<Record>, N>& lines) {
    std::size_t i = 0;
    while (i < N && lines[i].text != &slotOf<Record, Member>) ++i;
    return i;
}

// A whole line without its line end.
std::string fileLine(std::string_view value, std::string_view label);

// The value the line of `line` shows for the record.
std::string makeValue(const FileLine<RemovalRecord>& line, const RemovalRecord& record);
std::string makeValue(const FileLine<ApplicationRecord>& line, const ApplicationRecord& record);

// A text or flag value as the reader takes it: a control byte reads as a
// blank, and the blank-like codes around the value are padding.
std::string valueAsStored(std::string_view raw);

// Stores a value read from a file into the record member, as typing it into
// the member's field stores it. Empty, or why the value cannot be stored.
std::string storeValue(const FileLine<RemovalRecord>& line, RemovalRecord& record,
                       std::string_view value);
std::string storeValue(const FileLine<ApplicationRecord>& line, ApplicationRecord& record,
                       std::string_view value);

// Whether a phone number's value, stored as the reader stores it, holds a
// digit in every place of the picture that takes a character and the
// picture's literals between them, or a blank in every such place (never
// typed, or typed and erased).
bool isWholeOrNoNumber(const FileLine<RemovalRecord>& line, std::string_view value);
bool isWholeOrNoNumber(const FileLine<ApplicationRecord>& line, std::string_view value);

}  // namespace applicationfile
