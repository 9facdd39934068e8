#include "app/application_file_lines.h"

#include <algorithm>
#include <optional>

#include "app/field_pictures.h"
#include "forms/picture_field.h"
#include "forms/picture_typing.h"
#include "text/date_time.h"
#include "text/strings.h"

namespace applicationfile {

namespace {

// Each string member is exactly as long as its field's picture.
static_assert(sizeof pictures::bbsName - 1 == 32 && sizeof pictures::sysopName - 1 == 27);
static_assert(sizeof pictures::address - 1 == 14 && sizeof pictures::phone - 1 == 14);
static_assert(sizeof pictures::city - 1 == 22 && sizeof pictures::state - 1 == 25);
static_assert(sizeof pictures::baudRate - 1 == 10 && sizeof pictures::mailer - 1 == 11);
static_assert(sizeof pictures::password - 1 == 10);

template <class Record>
FileLine<Record> text(const char* label, const char* picture, StringSlot (*member)(Record&)) {
    return {label, ValueKind::Text, picture, member};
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
std::string visible(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) c = ' ';
    }
    return out;
}

// The padding after a value is no part of it.
std::string withoutTrailingBlanks(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string storeText(StringSlot slot, const char* picture, std::string_view raw) {
    // Blanks around a value are the line's padding, never typed.
    const std::string value = trimBoth(visible(raw));
    const std::string pictureText = picture;
    auto field =
        makeStringField(pictureText, static_cast<std::uint8_t>(pictureText.size()), ' ', 0, slot);
    const int span = typingSpan(*field);
    if (static_cast<int>(value.size()) > span)
        return "value longer than its field (at most " + std::to_string(span) + " characters)";
    // An empty value is a field never stored (an empty value writes as nothing).
    if (value.empty())
        field->editText().clear();
    else
        typeInto(*field, value);
    field->storeToVariable();
    return {};
}

// A time is written as the field's text without the picture's blanks around
// it; it must come back holding the picture's ':' and be a time or no time.
std::string storeTime(std::int32_t& member, std::string_view raw) {
    const std::string expected = "expected a time hh:mm or '  :  '";
    auto field = makeTimeField(pictures::hours, ' ', 0, 0, 0, member);
    std::string value = withoutTrailingBlanks(visible(raw));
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
    const std::string value = trimBoth(visible(raw));
    if (value != "TRUE" && value != "FALSE") return "expected TRUE or FALSE";
    auto field = makeYesNoField(pictures::join, ' ', 0, member);
    typeInto(*field, std::string(1, static_cast<char>(value == "TRUE" ? yesLetter : noLetter)));
    field->storeToVariable();
    return {};
}

template <class Record>
std::string makeValueOf(const FileLine<Record>& line, const Record& record) {
    switch (line.kind) {
        case ValueKind::Text:
            // The slot only reads here.
            return trimLeading(line.text(const_cast<Record&>(record)).str());
        case ValueKind::Time:
            return timeToText(timePicture, record.*line.time);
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
std::array<FileLine<R>, 5> contactLines() {
    return {
        text<R>("BBS NAME", pictures::bbsName, [](R& r) -> StringSlot { return r.bbsName; }),
        text<R>("SYSOP NAME", pictures::sysopName, [](R& r) -> StringSlot { return r.sysopName; }),
        text<R>("FIDONET ADDRESS", pictures::address,
                [](R& r) -> StringSlot { return r.fidonetAddress; }),
        text<R>("BBS PHONE NUMBER", pictures::phone, [](R& r) -> StringSlot { return r.bbsPhone; }),
        text<R>("VOICE PHONE NUMBER", pictures::phone,
                [](R& r) -> StringSlot { return r.voicePhone; }),
    };
}

template <class R, std::size_t N, std::size_t M>
std::array<FileLine<R>, N + M> joined(const std::array<FileLine<R>, N>& first,
                                      const std::array<FileLine<R>, M>& then) {
    std::array<FileLine<R>, N + M> lines{};
    std::copy(first.begin(), first.end(), lines.begin());
    std::copy(then.begin(), then.end(), lines.begin() + N);
    return lines;
}

}  // namespace

const std::array<FileLine<RemovalRecord>, 7>& removalLines() {
    using R = RemovalRecord;
    static const std::array<FileLine<R>, 7> lines =
        joined(contactLines<R>(), std::array<FileLine<R>, 2>{
                                      text<R>("SYSTEM PASSWORD", pictures::password,
                                              [](R& r) -> StringSlot { return r.systemPassword; }),
                                      // The current hub goes out under the full file's label.
                                      text<R>("HUB ADDRESS", pictures::address,
                                              [](R& r) -> StringSlot { return r.currentHub; }),
                                  });
    return lines;
}

const std::array<FileLine<ApplicationRecord>, 19>& applicationLines() {
    using R = ApplicationRecord;
    static const std::array<FileLine<R>, 19> lines =
        joined(contactLines<R>(),
               std::array<FileLine<R>, 14>{
                   text<R>("CITY", pictures::city, [](R& r) -> StringSlot { return r.city; }),
                   text<R>("CLOSEST LARGE CITY", pictures::city,
                           [](R& r) -> StringSlot { return r.closestBigCity; }),
                   // The three list fields take any value as written, listed or not.
                   text<R>("STATE", pictures::state, [](R& r) -> StringSlot { return r.state; }),
                   text<R>("COUNTRY", pictures::city, [](R& r) -> StringSlot { return r.country; }),
                   text<R>("MAXIMUM BAUD RATE", pictures::baudRate,
                           [](R& r) -> StringSlot { return r.maxBaudRate; }),
                   time<R>("BBS HOURS START", &R::bbsHoursStart),
                   time<R>("BBS HOURS END", &R::bbsHoursEnd),
                   time<R>("FILE REQUEST HOURS START", &R::fileRequestStart),
                   time<R>("FILE REQUEST HOURS END", &R::fileRequestEnd),
                   text<R>("MAILER SOFTWARE", pictures::mailer,
                           [](R& r) -> StringSlot { return r.mailerSoftware; }),
                   text<R>("SYSTEM PASSWORD", pictures::password,
                           [](R& r) -> StringSlot { return r.systemPassword; }),
                   flag<R>("JOIN TIRVO", &R::joinTirvo),
                   flag<R>("JOIN ZUVAN", &R::joinZuvan),
                   text<R>("HUB ADDRESS", pictures::address,
                           [](R& r) -> StringSlot { return r.hubAddress; }),
               });
    return lines;
}

std::string fileLine(std::string_view value, std::string_view label) {
    return padRight(visible(value), valueWidth) + std::string(labelMark) + std::string(label);
}

std::string makeValue(const FileLine<RemovalRecord>& line, const RemovalRecord& record) {
    return makeValueOf(line, record);
}
std::string makeValue(const FileLine<ApplicationRecord>& line, const ApplicationRecord& record) {
    return makeValueOf(line, record);
}

std::string storeValue(const FileLine<RemovalRecord>& line, RemovalRecord& record,
                       std::string_view value) {
    return storeValueOf(line, record, value);
}
std::string storeValue(const FileLine<ApplicationRecord>& line, ApplicationRecord& record,
                       std::string_view value) {
    return storeValueOf(line, record, value);
}

}  // namespace applicationfile
