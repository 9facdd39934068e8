#include "app/application_file_lines.h"

#include <algorithm>
#include <optional>
#include <utility>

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

// Lays a value into the field's picture as typing it would. The value of a
// file line is the field's text without its leading blanks, so it goes
// where the picture's literals agree with it and the text would be written
// as that value again (a phone number whose first digits were never typed
// starts at its first "-"); failing that, where the literals agree (a
// number cut short gets its remaining dashes). Failing that it is typed in
// (see typeIn), and a value that typing cannot hold is laid over the
// field's positions as it stands, so that nothing of it is lost.
// The case rules apply; a character the picture refuses is kept, so the
// form shows it and refuses it when the field is left.
class PictureLayout {
  public:
    PictureLayout(const PictureField& field, const std::string& value)
        : picture_(field.picture()), mask_(buildEditMask(field)), value_(value) {
        for (int i = 0; i < length(); ++i) {
            if (!editable(i)) continue;
            if (first_ < 0) first_ = i;
            last_ = i;
        }
    }

    // From the first editable position to the last: the longest value a file can hold.
    int span() const { return first_ < 0 ? 0 : last_ - first_ + 1; }

    std::string lay() const {
        const int n = static_cast<int>(value_.size());
        for (int i = 0; i + n <= length(); ++i)
            if (exactAt(i)) return placedAt(i);
        for (int i = 0; i + n <= length(); ++i)
            if (fitsAt(i)) return placedAt(i);
        if (auto typed = typeIn()) return *typed;
        return placedAt(first_, true);
    }

  private:
    int length() const { return static_cast<int>(picture_.size()); }
    bool editable(int i) const { return mask_[i + 1]; }
    bool blankBefore(int start) const {
        for (int i = 0; i < start; ++i)
            if (!editable(i) && picture_[i] != ' ') return false;
        return true;
    }
    // The value's characters at literal positions are those literals.
    bool fitsAt(int start) const {
        if (!blankBefore(start)) return false;
        for (int k = 0; k < static_cast<int>(value_.size()); ++k)
            if (!editable(start + k) && value_[k] != picture_[start + k]) return false;
        return true;
    }
    // Where the field's text, written out, gives back the value itself.
    bool exactAt(int start) const {
        if (!fitsAt(start)) return false;
        for (int i = start + static_cast<int>(value_.size()); i < length(); ++i)
            if (!editable(i) && picture_[i] != ' ') return false;
        return true;
    }

    std::string emptyText() const {
        std::string text = picture_;
        for (int i = 0; i < length(); ++i)
            if (editable(i)) text[i] = ' ';
        return text;
    }
    // The character with the case rule of position i applied, and whether
    // the position accepts it.
    std::pair<char, bool> typed(const std::string& text, int i, char c) const {
        auto ch = static_cast<std::uint8_t>(c);
        const std::uint8_t previous =
            i > 0 && editable(i - 1) ? static_cast<std::uint8_t>(text[i - 1]) : ' ';
        const bool accepted =
            checkPictureChar(static_cast<std::uint8_t>(picture_[i]), ch, previous, true);
        return {static_cast<char>(ch), accepted};
    }
    void put(std::string& text, int i, char c) const { text[i] = typed(text, i, c).first; }
    // The value from `start` on, position by position; literal positions
    // keep the picture's character unless `overLiterals`.
    std::string placedAt(int start, bool overLiterals = false) const {
        std::string text = emptyText();
        for (int k = 0; k < static_cast<int>(value_.size()); ++k) {
            if (editable(start + k))
                put(text, start + k, value_[k]);
            else if (overLiterals)
                text[start + k] = value_[k];
        }
        return text;
    }
    // The value typed from the first editable position: the cursor skips the
    // literals, and a refused character that is the literal just skipped
    // (the "-" of "555-1212") is dropped, as typing drops it. Other refused
    // characters are kept. Nothing when the value runs past the field's end.
    std::optional<std::string> typeIn() const {
        std::string text = emptyText();
        std::string skipped;
        int i = first_;
        for (char c : value_) {
            if (i < 0 || i > last_) return std::nullopt;
            if (!skipped.empty() && c == skipped.front() && !typed(text, i, c).second) {
                skipped.erase(0, 1);
                continue;
            }
            put(text, i, c);
            skipped.clear();
            for (++i; i < last_ && !editable(i); ++i) skipped += picture_[i];
        }
        return text;
    }

    const std::string& picture_;
    const EditMask mask_;
    const std::string& value_;
    int first_ = -1, last_ = -1;
};

std::string storeText(StringSlot slot, const char* picture, std::string_view raw) {
    // Blanks around a value are the line's padding, never typed.
    const std::string value = trimBoth(visible(raw));
    const std::string pictureText = picture;
    auto field =
        makeStringField(pictureText, static_cast<std::uint8_t>(pictureText.size()), ' ', 0, slot);
    const PictureLayout layout(*field, value);
    if (static_cast<int>(value.size()) > layout.span())
        return "value longer than its field (at most " + std::to_string(layout.span()) +
               " characters)";
    // An empty value is a field never stored (an empty value writes as nothing).
    if (value.empty())
        field->editText().clear();
    else
        field->editText() = layout.lay();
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
