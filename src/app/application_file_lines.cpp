#include "app/application_file_lines.h"

#include <optional>

#include "app/field_pictures.h"
#include "forms/picture_field.h"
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

// Lays a value into the field's picture as typing it would: the value of
// a file line is the field's text without its leading blanks, so it starts
// at the first place where the picture's literals agree with it and the
// text would be written as that value again (a phone number whose first
// digits were never typed starts at its first "-"); failing that, at the
// first place where the literals agree (a phone number cut short gets its
// remaining dashes). A value that agrees nowhere is typed into the editable
// positions in order.
// The case rules apply; a character the picture refuses is kept, so the
// form shows it and refuses it when the field is left.
std::optional<std::string> layIntoPicture(const std::string& value, const PictureField& field,
                                          std::string& error) {
    const std::string& picture = field.picture();
    const EditMask mask = buildEditMask(field);
    const int length = static_cast<int>(picture.size());
    const int n = static_cast<int>(value.size());
    auto editable = [&](int i) { return mask[i + 1]; };

    int first = -1, last = -1, editableCount = 0;
    for (int i = 0; i < length; ++i) {
        if (!editable(i)) continue;
        if (first < 0) first = i;
        last = i;
        ++editableCount;
    }
    const int span = first < 0 ? 0 : last - first + 1;
    if (n > span) {
        error = "value longer than its field (at most " + std::to_string(span) + " characters)";
        return std::nullopt;
    }

    std::string result = picture;
    for (int i = 0; i < length; ++i)
        if (editable(i)) result[i] = ' ';
    auto put = [&](int i, char c) {
        auto ch = static_cast<std::uint8_t>(c);
        const std::uint8_t previous =
            i > 0 && editable(i - 1) ? static_cast<std::uint8_t>(result[i - 1]) : ' ';
        checkPictureChar(static_cast<std::uint8_t>(picture[i]), ch, previous, true);
        result[i] = static_cast<char>(ch);
    };

    auto fitsAt = [&](int start) {
        for (int i = 0; i < start; ++i)
            if (!editable(i) && picture[i] != ' ') return false;
        for (int k = 0; k < n; ++k)
            if (!editable(start + k) && value[k] != picture[start + k]) return false;
        return true;
    };
    // Where the field's text, written out, gives back the value itself.
    auto exactAt = [&](int start) {
        if (value[0] == ' ' || !fitsAt(start)) return false;
        for (int i = start + n; i < length; ++i)
            if (!editable(i) && picture[i] != ' ') return false;
        return true;
    };
    int start = -1;
    for (int i = 0; i + n <= length && start < 0; ++i)
        if (exactAt(i)) start = i;
    for (int i = 0; i + n <= length && start < 0; ++i)
        if (fitsAt(i)) start = i;
    if (start >= 0) {
        for (int k = 0; k < n; ++k)
            if (editable(start + k)) put(start + k, value[k]);
        return result;
    }
    if (n <= editableCount) {
        int k = 0;
        for (int i = 0; i < length && k < n; ++i)
            if (editable(i)) put(i, value[k++]);
        return result;
    }
    error = "value does not fit the field's picture '" + picture + "'";
    return std::nullopt;
}

std::string storeText(StringSlot slot, const char* picture, std::string_view raw) {
    const std::string value = withoutTrailingBlanks(visible(raw));
    const std::string pictureText = picture;
    auto field =
        makeStringField(pictureText, static_cast<std::uint8_t>(pictureText.size()), ' ', 0, slot);
    std::string error;
    if (value.empty()) {
        // Nothing was ever stored in the field (an empty value writes as nothing).
        field->editText().clear();
    } else if (auto text = layIntoPicture(value, *field, error)) {
        field->editText() = *text;
    } else {
        return error;
    }
    field->storeToVariable();
    return {};
}

std::string storeTime(std::int32_t& member, std::string_view raw) {
    const std::string value = withoutTrailingBlanks(visible(raw));
    const std::string noTimeText = "  :";
    const std::string expected = "expected a time hh:mm or '  :  '";
    if (value.size() > 5) return expected;
    std::string text = value.empty() ? noTimeText : value;
    text = " " + padRight(text, 5) + " ";
    auto field = makeTimeField(pictures::hours, ' ', 0, 0, 0, member);
    field->editText() = text;
    const bool blank = trimBoth(text) == ":";
    if (text[3] != ':' || (!blank && textToTime(field->picture(), text) == noTime)) return expected;
    field->storeToVariable();
    return {};
}

std::string storeFlag(std::uint8_t& member, std::string_view raw) {
    const std::string value = withoutTrailingBlanks(visible(raw));
    if (value != "TRUE" && value != "FALSE") return "expected TRUE or FALSE";
    auto field = makeYesNoField(pictures::join, ' ', 0, member);
    field->editText() = value == "TRUE" ? " Y " : " N ";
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

}  // namespace

const std::array<FileLine<RemovalRecord>, 7>& removalLines() {
    using R = RemovalRecord;
    static const std::array<FileLine<R>, 7> lines = {
        text<R>("BBS NAME", pictures::bbsName, [](R& r) -> StringSlot { return r.bbsName; }),
        text<R>("SYSOP NAME", pictures::sysopName, [](R& r) -> StringSlot { return r.sysopName; }),
        text<R>("FIDONET ADDRESS", pictures::address,
                [](R& r) -> StringSlot { return r.fidonetAddress; }),
        text<R>("BBS PHONE NUMBER", pictures::phone, [](R& r) -> StringSlot { return r.bbsPhone; }),
        text<R>("VOICE PHONE NUMBER", pictures::phone,
                [](R& r) -> StringSlot { return r.voicePhone; }),
        text<R>("SYSTEM PASSWORD", pictures::password,
                [](R& r) -> StringSlot { return r.systemPassword; }),
        // The current hub goes out under the full file's label.
        text<R>("HUB ADDRESS", pictures::address, [](R& r) -> StringSlot { return r.currentHub; }),
    };
    return lines;
}

const std::array<FileLine<ApplicationRecord>, 19>& applicationLines() {
    using R = ApplicationRecord;
    static const std::array<FileLine<R>, 19> lines = {
        text<R>("BBS NAME", pictures::bbsName, [](R& r) -> StringSlot { return r.bbsName; }),
        text<R>("SYSOP NAME", pictures::sysopName, [](R& r) -> StringSlot { return r.sysopName; }),
        text<R>("FIDONET ADDRESS", pictures::address,
                [](R& r) -> StringSlot { return r.fidonetAddress; }),
        text<R>("BBS PHONE NUMBER", pictures::phone, [](R& r) -> StringSlot { return r.bbsPhone; }),
        text<R>("VOICE PHONE NUMBER", pictures::phone,
                [](R& r) -> StringSlot { return r.voicePhone; }),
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
        text<R>("HUB ADDRESS", pictures::address, [](R& r) -> StringSlot { return r.hubAddress; }),
    };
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
