#include "text/date_time.h"

#include <array>
#include <climits>

#include "text/clock.h"
#include "text/strings.h"

namespace {

constexpr std::size_t maxPicture = 40;
constexpr char dateSeparator = '/';
constexpr char timeSeparator = ':';

constexpr std::array<const char*, 12> monthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

std::string cut(const std::string& s) {
    return s.substr(0, maxPicture);
}

// 26 becomes 1926, while 1926 stays as it is, so functions that call each other can each apply
// this again.
int fullYear(int year) {
    return year < 100 ? year + 1900 : year;
}

bool isLetter(char pictureChar, char letter) {
    return upperCaseChar(static_cast<std::uint8_t>(pictureChar)) ==
           static_cast<std::uint8_t>(letter);
}

char lowerOf(char letter) {
    return static_cast<char>(lowerCaseChar(static_cast<std::uint8_t>(letter)));
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

void replaceAll(std::string& s, char from, char to) {
    for (char& c : s)
        if (c == from) c = to;
}

// Writes a number or a name into the first run of `letter` (given in upper case).
// A run is walked from its right end, so a number too long for it keeps its
// rightmost digits.
void fillPictureLetter(std::string& picture, char letter, int value) {
    // Lower case is looked for first, but the walk below accepts both cases, so a run of mixed
    // case is still one field.
    std::size_t start = picture.find(lowerOf(letter));
    if (start == std::string::npos) start = picture.find(letter);
    if (start == std::string::npos) return;
    std::size_t last = start;
    while (last + 1 < picture.size() && isLetter(picture[last + 1], letter)) ++last;

    const bool isName = letter == 'N' || letter == 'W';
    std::string text;
    if (isName) {
        const char* name = "";
        if (letter == 'N' && value >= 1 && value <= 12) name = monthNames[value - 1];
        if (letter == 'W' && value >= 0 && value <= 6) name = dayNames[value];
        std::size_t runLength = last - start + 1;
        // Fitted to the run from the left: month 3 gives "Mar" in "nnn" and "MAR" in "NNN". A
        // value out of range has an empty name and leaves blanks.
        text = padRight(name, static_cast<int>(runLength)).substr(0, runLength);
    } else {
        text = std::to_string(value);
        // Padded to the longest possible picture, so the number covers the whole run and no
        // picture letters remain in it.
        if (text.size() < maxPicture) text.insert(0, maxPicture - text.size(), ' ');
    }

    std::size_t pos = last + 1;
    std::size_t remaining = text.size();
    while (pos > 0 && remaining > 0 && isLetter(picture[pos - 1], letter)) {
        --pos;
        char c = text[--remaining];
        const bool upperSlot = isUpper(picture[pos]);
        if (isName && upperSlot) c = static_cast<char>(upperCaseChar(static_cast<std::uint8_t>(c)));
        // The case of the slot picks the padding: 5 gives "05" in "dd" but " 5" in "DD". In "yy",
        // 1994 gives "94".
        if (!isName && !upperSlot && c == ' ') c = '0';
        picture[pos] = c;
    }
}

void blankPictureLetter(std::string& picture, char letter, char with) {
    if (picture.find(letter) == std::string::npos &&
        picture.find(lowerOf(letter)) == std::string::npos)
        return;
    // Unlike filling, which handles one run, this replaces the letter wherever it occurs.
    for (char& c : picture)
        if (isLetter(c, letter)) c = with;
}

// Accepts an optional sign and at least one digit, nothing else; out is left untouched on failure.
bool parseInteger(const std::string& s, int& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    long long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // cannot overflow long long.
        if (value > INT_MAX) return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

int readPictureLetter(const std::string& picture, const std::string& text, char letter,
                      int blankValue, int absentValue) {
    std::size_t lower = picture.find(lowerOf(letter));
    std::size_t upper = picture.find(letter);
    std::size_t pos = lower < upper ? lower : upper;
    if (pos == std::string::npos || text.size() != picture.size()) return absentValue;
    std::string digits;
    for (; pos < picture.size() && isLetter(picture[pos], letter); ++pos)
        if (text[pos] != ' ') digits += text[pos];
    if (trimBlanks(digits).empty()) return blankValue;
    int value = 0;
    return parseInteger(digits, value) ? value : -1;
}

// The text character at a marker letter's position, upper-cased; 0 when the
// text is too short to have one.
std::uint8_t markerChar(const std::string& text, std::size_t pos) {
    return pos < text.size() ? upperCaseChar(static_cast<std::uint8_t>(text[pos])) : 0;
}

}  // namespace

bool isLeapYear(int year) {
    year = fullYear(year);
    return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int month, int year) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return isLeapYear(year) ? 29 : 28;
        // With 0 days, no day of a month outside 1 to 12 can be valid.
        default:
            return 0;
    }
}

bool isValidDate(int day, int month, int year) {
    year = fullYear(year);
    // The conversion formulas count each fourth year as a leap year. That holds in this range,
    // 2000 included, but would fail from 2100 on.
    return year >= 1900 && year <= 2078 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(month, year);
}

DayNumber dmyToDayNumber(int day, int month, int year) {
    year = fullYear(year);
    if (!isValidDate(day, month, year)) return noDate;
    // The first two months of 1900 are counted directly: 1 January is 0, 1 February 31 and 28
    // February 58.
    if (year == 1900 && month == 1) return static_cast<DayNumber>(day - 1);
    if (year == 1900 && month == 2) return static_cast<DayNumber>(day + 30);
    // The year is taken to begin in March, so a leap day comes last and one formula gives the days
    // before each month. 29 February 2000 has m = 11 and y = 1999, which gives 36159 + 337 + 29 +
    // 58 = 36583.
    std::int32_t m = month > 2 ? month - 3 : month + 9;
    std::int32_t y = month > 2 ? year : year - 1;
    std::int32_t n = ((y - 1900) * 1461) / 4 + (153 * m + 2) / 5 + day + 58;
    return static_cast<DayNumber>(n);
}

Dmy dayNumberToDmy(DayNumber n) {
    if (n == noDate) return Dmy{0, 0, 0};
    if (n <= 30) return Dmy{n + 1, 1, 1900};
    if (n <= 58) return Dmy{n - 30, 2, 1900};
    // Undoes the March-based count: 36583 gives t = 146099, year 99 and u = 1827, hence month 11
    // and day 29. Months 10 and 11 are January and February of the next calendar year, so the
    // result is 29 February 2000.
    std::int32_t t = (static_cast<std::int32_t>(n) - 58) * 4 - 1;
    int year = t / 1461;
    int u = ((t % 1461) / 4) * 5 + 2;
    int month = u / 153;
    int day = ((u % 153) + 5) / 5;
    if (month < 10) {
        month += 3;
    } else {
        month -= 9;
        ++year;
    }
    return Dmy{day, month, year + 1900};
}

int dayOfWeek(DayNumber n) {
    // 0 is Sunday. Day 0 was a Monday, hence the + 1. The 7 for noDate has no entry in dayNames,
    // so a weekday field becomes blank.
    return n == noDate ? 7 : (n + 1) % 7;
}

std::string dmyToText(const std::string& picture, int day, int month, int year) {
    std::string out = cut(picture);
    year = fullYear(year);
    // Numbers go in before names, because a name brings letters that a later search would take for
    // fields: "Monday" holds m, n, d and y. The weekday can follow the month name, as no month
    // name contains a w.
    fillPictureLetter(out, 'M', month);
    fillPictureLetter(out, 'D', day);
    fillPictureLetter(out, 'Y', year);
    fillPictureLetter(out, 'N', month);
    fillPictureLetter(out, 'W', dayOfWeek(dmyToDayNumber(day, month, year)));
    replaceAll(out, '/', dateSeparator);
    return out;
}

std::string dateToText(const std::string& picture, DayNumber n) {
    if (n != noDate) {
        Dmy d = dayNumberToDmy(n);
        return dmyToText(picture, d.day, d.month, d.year);
    }
    std::string out = cut(picture);
    for (char letter : {'M', 'N', 'D', 'Y', 'W'}) blankPictureLetter(out, letter, ' ');
    replaceAll(out, '/', dateSeparator);
    return out;
}

std::string todayText(const std::string& picture, const Clock& clock) {
    CivilDate today = clock.today();
    // A clock that returns zeros yields noDate here, so the date fields come out blank.
    return dateToText(picture, dmyToDayNumber(today.day, today.month, today.year));
}

Hms timeToHms(TimeOfDay t) {
    // These zeros look like midnight, so a caller that must tell the two apart has to test for
    // noTime itself, as timeToText does.
    if (t == noTime) return Hms{0, 0, 0};
    return Hms{t / 3600, (t % 3600) / 60, t % 60};
}

TimeOfDay hmsToTime(int hours, int minutes, int seconds) {
    // Minutes or seconds of 60, which isValidHms accepts, carry over: 23:59:60 adds up to 86400
    // and wraps to 0.
    return ((hours % 24) * 3600 + minutes * 60 + seconds) % 86400;
}

bool isValidHms(int hours, int minutes, int seconds) {
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 60 && seconds >= 0 &&
           seconds <= 60;
}

std::string timeToText(const std::string& picture, TimeOfDay t) {
    std::string out = cut(picture);
    Hms hms = timeToHms(t);
    std::size_t mPosition = std::string::npos;
    std::size_t tPosition = out.find('t');
    // A lower-case t switches to the 12-hour clock. With "hh:mm te", 50700 seconds is 14:05 and
    // becomes "02:05 pm"; hour 0 is shown as 12.
    if (tPosition != std::string::npos) {
        out[tPosition] = hms.hours < 12 ? 'a' : 'p';
        mPosition = out.find('e');
        if (hms.hours == 0)
            hms.hours = 12;
        else if (hms.hours > 12 && hms.hours <= 23)
            hms.hours -= 12;
    }
    if (t != noTime) {
        fillPictureLetter(out, 'H', hms.hours);
        fillPictureLetter(out, 'M', hms.minutes);
        fillPictureLetter(out, 'S', hms.seconds);
    } else {
        for (char letter : {'H', 'M', 'S'}) blankPictureLetter(out, letter, ' ');
    }
    replaceAll(out, ':', timeSeparator);
    // The "e" stays an "e" until now so that filling the minutes never takes it for an "m".
    if (mPosition != std::string::npos) out[mPosition] = 'm';
    return out;
}

HmsResult textToHms(const std::string& picture, const std::string& text) {
    // Both are cut at the same length, because readPictureLetter compares their sizes.
    const std::string pic = cut(picture);
    const std::string txt = cut(text);
    // A field the picture lacks counts as 0, but one left blank or malformed becomes -1 and makes
    // the whole reading fail.
    HmsResult r{false, readPictureLetter(pic, txt, 'H', -1, 0),
                readPictureLetter(pic, txt, 'M', -1, 0), readPictureLetter(pic, txt, 'S', -1, 0)};
    if (r.hours == -1 || r.minutes == -1 || r.seconds == -1) return r;

    constexpr int invalid = -1;
    std::size_t tPosition = pic.find('t');
    if (tPosition != std::string::npos) {
        // With P, 2 becomes 14 and 12 stays noon; with A or a blank, 12 becomes 0. Hours above 12
        // are invalid beside either marker, as is any other character in its place.
        std::uint8_t c = markerChar(txt, tPosition);
        if (c == 'P') {
            if (r.hours < 12)
                r.hours += 12;
            else if (r.hours > 12)
                r.hours = invalid;
        } else if (c == 'A' || c == ' ') {
            if (r.hours == 12)
                r.hours = 0;
            else if (r.hours == 0 || r.hours > 12)
                r.hours = invalid;
        } else {
            r.hours = invalid;
        }
    }
    std::size_t ePosition = pic.find('e');
    if (ePosition != std::string::npos) {
        std::uint8_t c = markerChar(txt, ePosition);
        if (c != 'M' && c != ' ') r.hours = invalid;
    }
    // An hour set to -1 by the marker checks fails here, so those checks need no return of their
    // own.
    r.ok = isValidHms(r.hours, r.minutes, r.seconds);
    return r;
}

TimeOfDay textToTime(const std::string& picture, const std::string& text) {
    HmsResult r = textToHms(picture, text);
    return r.ok ? hmsToTime(r.hours, r.minutes, r.seconds) : noTime;
}
