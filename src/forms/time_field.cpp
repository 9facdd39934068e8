/*
 * Edits a number of seconds as text and checks it before it is accepted. Loading and storing
 * convert between the bound variable and the edit text, and both refresh the no-value state that
 * isBlank reads. Validation parses the edit text itself and leaves the variable alone, so it can
 * run before storing. The variable is held by reference and must outlive the field.
 */
#include "forms/time_field.h"

#include "text/date_time.h"

namespace {

// The base constructor needs the width before any picture is stored, so the default and the cut
// are applied here too: an empty picture gives 8.
std::uint8_t widthOf(const std::string& picture) {
    return static_cast<std::uint8_t>(timePicture(picture).size());
}

}  // namespace

TimeField::TimeField(const std::string& picture, std::uint8_t padChar, std::uint32_t fieldOptions,
                     std::int32_t lowTime, std::int32_t highTime, std::int32_t& value)
    : PictureField(timePicture(picture), widthOf(picture), padChar, fieldOptions), value_(value) {
    // validateValue takes a highBound of 0 as no range, so equal bounds such as 3600 and 3600 must
    // not be kept.
    if (lowTime == highTime) lowTime = highTime = 0;
    lowBound = lowTime;
    highBound = highTime;
    variableSize_ = sizeof(std::int32_t);
}

void TimeField::noteValue() {
    if (value_ == noTime)
        state |= fsNoValue;
    else
        state &= ~fsNoValue;
}

void TimeField::loadFromVariable() {
    editText() = timeToText(picture(), value_);
    noteValue();
}

void TimeField::storeToVariable() {
    value_ = textToTime(picture(), editText());
    noteValue();
}

bool TimeField::validateValue(std::uint16_t& code, std::string& message) {
    // A blank time is allowed when no range is set.
    if (highBound == 0) {
        const HmsResult read = textToHms(picture(), editText());
        if (!read.ok && read.hours == -1 && read.minutes == -1 &&
            (read.seconds == -1 || read.seconds == 0))
            return true;
    }
    const TimeOfDay t = textToTime(picture(), editText());
    if (t == noTime) {
        code = errInvalidTime;
        message = "Invalid time";
        return false;
    }
    // Both bounds are allowed values: with 28800 to 64800, 28800 passes and 28799 is refused.
    if (lowBound != highBound && (t < lowBound || t > highBound)) {
        code = errOutOfRange;
        message = "Value not in valid range";
        return false;
    }
    return true;
}

std::unique_ptr<PictureField> makeTimeField(const std::string& picture, std::uint8_t padChar,
                                            std::uint32_t options, std::int32_t lowTime,
                                            std::int32_t highTime, std::int32_t& value) {
    return std::make_unique<TimeField>(picture, padChar, options, lowTime, highTime, value);
}
