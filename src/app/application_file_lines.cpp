#include "app/application_file_lines.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "app/field_pictures.h"
#include "forms/picture_field.h"
#include "forms/picture_typing.h"
#include "text/date_time.h"
#include "text/strings.h"

namespace applicationfile {

namespace {

// `Member` is the record's FixedString; it is checked against the picture.
template <class Record, auto Member, std::size_t M>
FileLine<Record> text(const char* label, const char (&picture)[M], Need need = Need::Optional,
                      Content content = Content::Plain) {
    using Fixed = std::remove_cvref_t<decltype(std::declval<Record&>().*Member)>;
    (void)fieldWidth(picture, Fixed{});
    return {label,   ValueKind::Text,        picture, &slotOf<Record, Member>, nullptr,
            nullptr, need == Need::Required, content};
}
template <class Record>
FileLine<Record> time(const char* label, std::int32_t Record::*member) {
    return {label, ValueKind::Time, pictures::hours, nullptr, member};
}
template <class Record>
FileLine<Record> flag(const char* label, std::uint8_t Record::*member) {
    return {label, ValueKind::Flag, pictures::join, nullptr, nullptr, member};
}

// A control byte would break or garble the file's lines; it reads and
// writes as a blank.
std::string controlBytesAsBlanks(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) c = ' ';
    }
    return out;
}

// No field of the files has a numeric picture, which a value is never typed into.
const char* const numericPicture = "a numeric picture, which takes no value from a file";

std::string storeText(StringSlot slot, const char* picture, std::string_view raw) {
    // Blanks around a value are the line's padding, never typed.
    const std::string value = valueAsStored(raw);
    const std::string pictureText = picture;
    auto field =
        makeStringField(pictureText, static_cast<std::uint8_t>(pictureText.size()), ' ', 0, slot);
    const int span = typingSpan(*field);
    if (static_cast<int>(value.size()) > span)
        return "expected at most " + std::to_string(span) + " characters";
    // An empty value is a field never stored (an empty value writes as nothing).
    if (value.empty())
        field->editText().clear();
    else if (!typeInto(*field, value))
        return numericPicture;
    field->storeToVariable();
    return {};
}

// A time is written as the field's text without the picture's blanks around
// it; it must come back holding the picture's ':' and be a time or no time.
std::string storeTime(std::int32_t& member, std::string_view raw) {
    std::string expected = "expected a time hh:mm or '  :  '";
    auto field = makeTimeField(pictures::hours, ' ', 0, 0, 0, member);
    std::string value = trimBlankLikeEnd(controlBytesAsBlanks(raw));
    std::optional<std::string> text = layBetweenBlanks(*field, value);
    // Blanks before the time are padding, down to those the field's text holds (" 9:00").
    while (!text && !value.empty() && value.front() == ' ') {
        value.erase(0, 1);
        text = layBetweenBlanks(*field, value);
    }
    if (!text) return expected;
    field->editText() = *text;
    if (!field->isBlank() && textToTime(field->picture(), *text) == noTime) return expected;
    field->storeToVariable();
    return {};
}

std::string storeFlag(std::uint8_t& member, std::string_view raw) {
    // Blanks around the word are padding.
    const std::string value = valueAsStored(raw);
    if (value != "TRUE" && value != "FALSE") return "expected TRUE or FALSE";
    auto field = makeYesNoField(pictures::join, ' ', 0, member);
    if (!typeInto(*field,
                  std::string(1, static_cast<char>(value == "TRUE" ? yesLetter : noLetter))))
        return numericPicture;
    field->storeToVariable();
    return {};
}

template <class Record>
std::string makeValueOf(const FileLine<Record>& line, const Record& record) {
    switch (line.kind) {
        case ValueKind::Text:
            // The slot only reads here.
            return trimBlankLikeStart(line.text(const_cast<Record&>(record)).str());
        case ValueKind::Time:
            // Without the blanks around the field's picture, as the reader lays it back.
            return timeToText(trimBlanks(pictures::hours), record.*line.time);
        case ValueKind::Flag:
            return record.*line.flag ? "TRUE" : "FALSE";
    }
    return {};
}

template <class Record>
std::string storeValueOf(const FileLine<Record>& line, Record& record, std::string_view value) {
    switch (line.kind) {
        case ValueKind::Text:
            return storeText(line.text(record), line.picture, value);
        case ValueKind::Time:
            return storeTime(record.*line.time, value);
        case ValueKind::Flag:
            return storeFlag(record.*line.flag, value);
    }
    return {};
}

// BBS NAME to VOICE PHONE NUMBER, which both files open with, as both forms do.
template <class R>
std::array<FileLine<R>, contactLineCount> contactLines() {
    return {
        text<R, &R::bbsName>("BBS NAME", pictures::bbsName, Need::Required),
        text<R, &R::sysopName>("SYSOP NAME", pictures::sysopName, Need::Required),
        text<R, &R::fidonetAddress>("FIDONET ADDRESS", pictures::address, Need::Required,
                                    Content::NodeAddress),
        text<R, &R::bbsPhone>("BBS PHONE NUMBER", pictures::phone, Need::Optional,
                              Content::PhoneNumber),
        text<R, &R::voicePhone>("VOICE PHONE NUMBER", pictures::phone, Need::Optional,
                                Content::PhoneNumber),
    };
}

// The contact lines, then the kind's own: the size of the result is the
// table's, of which the header's line counts are made.
template <class R, std::size_t M>
std::array<FileLine<R>, contactLineCount + M> afterContactLines(
    const std::array<FileLine<R>, M>& own) {
    const std::array<FileLine<R>, contactLineCount> contact = contactLines<R>();
    std::array<FileLine<R>, contactLineCount + M> lines{};
    std::copy(contact.begin(), contact.end(), lines.begin());
    std::copy(own.begin(), own.end(), lines.begin() + contactLineCount);
    return lines;
}

template <class Record>
bool isWholeOrNoNumberOf(const FileLine<Record>& line, std::string_view value) {
    Record scratch{};
    if (!storeValueOf(line, scratch, value).empty()) return false;
    const std::string stored = line.text(scratch).str();
    const std::string_view picture = line.picture;
    std::size_t places = 0, digits = 0, blanks = 0;
    // The reader keeps what a value holds where the picture has a literal
    // ("312 555 1212"); a whole number holds the picture's own there.
    bool literalsPictured = true;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // An empty value is a field never stored.
        const char c = i < stored.size() ? stored[i] : ' ';
        if (!isMaskChar(static_cast<std::uint8_t>(picture[i]))) {
            literalsPictured = literalsPictured && c == picture[i];
            continue;
        }
        ++places;
        if (c >= '0' && c <= '9') ++digits;
        if (c == ' ') ++blanks;
    }
    if (digits == places) return literalsPictured;
    return blanks == places;
}

}  // namespace

const RemovalLines& removalLines() {
    using R = RemovalRecord;
    static const RemovalLines lines = afterContactLines(std::array{
        text<R, &R::systemPassword>("SYSTEM PASSWORD", pictures::password, Need::Required,
                                    Content::Password),
        // The current hub goes out under the full file's label.
        text<R, &R::currentHub>("HUB ADDRESS", pictures::address, Need::Optional,
                                Content::NodeAddress),
    });
    return lines;
}

const ApplicationLines& applicationLines() {
    using R = ApplicationRecord;
    static const ApplicationLines lines = afterContactLines(std::array{
        text<R, &R::city>("CITY", pictures::city),
        // The form's CLOSEST BIG CITY, under the file's own label.
        text<R, &R::closestBigCity>("CLOSEST LARGE CITY", pictures::city),
        // The three list fields take any value as written, listed or not.
        text<R, &R::state>("STATE", pictures::state),
        text<R, &R::country>("COUNTRY", pictures::city),
        text<R, &R::maxBaudRate>("MAXIMUM BAUD RATE", pictures::baudRate),
        time<R>("BBS HOURS START", &R::bbsHoursStart),
        time<R>("BBS HOURS END", &R::bbsHoursEnd),
        time<R>("FILE REQUEST HOURS START", &R::fileRequestStart),
        time<R>("FILE REQUEST HOURS END", &R::fileRequestEnd),
        text<R, &R::mailerSoftware>("MAILER SOFTWARE", pictures::mailer),
        text<R, &R::systemPassword>("SYSTEM PASSWORD", pictures::password, Need::Required,
                                    Content::Password),
        flag<R>("JOIN TIRVO", &R::joinTirvo),
        flag<R>("JOIN ZUVAN", &R::joinZuvan),
        text<R, &R::hubAddress>("HUB ADDRESS", pictures::address, Need::Optional,
                                Content::NodeAddress),
    });
    return lines;
}

std::string fileLine(std::string_view value, std::string_view label) {
    return padRight(controlBytesAsBlanks(value), valueWidth) + std::string(labelMark) +
           std::string(label);
}

std::string makeValue(const FileLine<RemovalRecord>& line, const RemovalRecord& record) {
    return makeValueOf(line, record);
}
std::string makeValue(const FileLine<ApplicationRecord>& line, const ApplicationRecord& record) {
    return makeValueOf(line, record);
}

std::string valueAsStored(std::string_view raw) {
    return trimBlankLike(controlBytesAsBlanks(raw));
}

std::string storeValue(const FileLine<RemovalRecord>& line, RemovalRecord& record,
                       std::string_view value) {
    return storeValueOf(line, record, value);
}
std::string storeValue(const FileLine<ApplicationRecord>& line, ApplicationRecord& record,
                       std::string_view value) {
    return storeValueOf(line, record, value);
}

bool isWholeOrNoNumber(const FileLine<RemovalRecord>& line, std::string_view value) {
    return isWholeOrNoNumberOf(line, value);
}
bool isWholeOrNoNumber(const FileLine<ApplicationRecord>& line, std::string_view value) {
    return isWholeOrNoNumberOf(line, value);
}

}  // namespace applicationfile
