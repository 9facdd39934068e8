#pragma once
// Dates and times of day as text under a picture. Date letters: m month,
// d day, y year, n month name, w weekday name. Time letters: h, m, s, and the
// lower-case t (am/pm, selects the 12-hour clock) and e (the "m" of am/pm).
// A lower-case number letter pads with "0", an upper-case one with blanks; an
// upper-case name letter upper-cases the name. Pictures are cut to 40 bytes.

#include <cstdint>
#include <string>

class Clock;

// Seconds since midnight, 0..86399.
using TimeOfDay = std::int32_t;
// Days since 1 January 1900 (day 0) up to 31 December 2078 (65378).
using DayNumber = std::uint16_t;
constexpr TimeOfDay noTime = -1;
constexpr DayNumber noDate = 65535;

struct Dmy {
    int day, month, year;
};
struct Hms {
    int hours, minutes, seconds;
};
// The values are those read, also when ok is false (-1 for a blank or bad run).
struct HmsResult {
    bool ok;
    int hours, minutes, seconds;
};

// A year below 100 counts as 1900 plus the year wherever a year is an argument.
bool isLeapYear(int year);
// 0 for a month outside 1..12.
int daysInMonth(int month, int year);
// 1900 <= year <= 2078 and a real day of a real month.
bool isValidDate(int day, int month, int year);
// noDate when the date is not valid.
DayNumber dmyToDayNumber(int day, int month, int year);
// 0, 0, 0 for noDate.
Dmy dayNumberToDmy(DayNumber n);
// 0 = Sunday; 7 for noDate.
int dayOfWeek(DayNumber n);

std::string dmyToText(const std::string& picture, int day, int month, int year);
// Every date letter blank for noDate.
std::string dateToText(const std::string& picture, DayNumber n);
// Today's date from the clock; every date letter blank outside 1900..2078.
std::string todayText(const std::string& picture, const Clock& clock);

// 0, 0, 0 for noTime.
Hms timeToHms(TimeOfDay t);
TimeOfDay hmsToTime(int hours, int minutes, int seconds);
// Minutes and seconds of 60 pass, as they always have.
bool isValidHms(int hours, int minutes, int seconds);

std::string timeToText(const std::string& picture, TimeOfDay t);
HmsResult textToHms(const std::string& picture, const std::string& text);
// noTime when the text does not read.
TimeOfDay textToTime(const std::string& picture, const std::string& text);
