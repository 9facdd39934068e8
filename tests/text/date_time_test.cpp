/*
 * Pins the conversions between dates or times, their numbers and their text pictures. Dates are
 * day numbers counted from 1 January 1900, times are seconds since midnight, and noDate and noTime
 * stand for values that do not exist. Tables cover the edges of each range, and one test walks
 * through every day number.
 */
#include "text/date_time.h"

#include <gtest/gtest.h>

#include "text/clock.h"

TEST(DateTime, TodayTextReadsTheClock) {
    struct Case {
        CivilDate date;
        const char* picture;
        const char* text;
    };
    // Small letters pad a number with zeros and capitals with blanks. A date outside 1900 to 2078,
    // or one not in the calendar, blanks the numbers but keeps the separators.
    const Case cases[] = {
        {{2001, 3, 5}, "mm/dd/yy", "03/05/01"},   {{2001, 3, 5}, "MM/DD/YY", " 3/ 5/01"},
        {{1993, 12, 21}, "mm/dd/yy", "12/21/93"}, {{1993, 12, 21}, "yyyy-mm-dd", "1993-12-21"},
        {{2078, 12, 31}, "mm/dd/yy", "12/31/78"}, {{2079, 1, 1}, "mm/dd/yy", "  /  /  "},
        {{1899, 12, 31}, "mm/dd/yy", "  /  /  "}, {{2001, 2, 29}, "mm/dd/yy", "  /  /  "},
    };
    for (const auto& c : cases) {
        // The fixed clock makes the case's date today, so the result does not depend on the day of
        // the run.
        FixedClock clock(c.date);
        EXPECT_EQ(todayText(c.picture, clock), c.text)
            << c.date.year << "-" << c.date.month << "-" << c.date.day << " " << c.picture;
    }
}

TEST(DateTime, DatePictures) {
    EXPECT_EQ(dmyToText("nnn dd, yyyy", 21, 12, 1993), "Dec 21, 1993");
    EXPECT_EQ(dmyToText("NNN dd, yyyy", 21, 12, 1993), "DEC 21, 1993");
    // The length of the run sets the width, so the 7 letters are padded to 9.
    EXPECT_EQ(dmyToText("wwwwwwwww", 21, 12, 1993), "Tuesday  ");
    EXPECT_EQ(dmyToText("www, nnnnnnnnn d", 1, 9, 93), "Wed, September 1");
    EXPECT_EQ(dmyToText("WWW, NNNNNNNNN D", 1, 9, 93), "WED, SEPTEMBER 1");
    EXPECT_EQ(dmyToText("nn", 21, 13, 1993), "  ");  // no such month: an empty name
    EXPECT_EQ(dateToText("mm/dd/yy www", noDate), "  /  /      ");
    EXPECT_EQ(dateToText("mm/dd/yyyy", 0), "01/01/1900");
    // The text stops at 40 characters, and the year is padded with zeros on the left to fill them.
    EXPECT_EQ(dateToText(std::string(45, 'y'), 0), std::string(36, '0') + "1900");
}

TEST(DateTime, DayNumberBounds) {
    struct Case {
        int day, month, year;
        DayNumber number;
    };
    // 1900 was no leap year, so 29 February has no number and 1 March is 31 + 28 = 59. A year of
    // 93 is read as 1993.
    const Case cases[] = {
        {1, 1, 1900, 0},        {31, 1, 1900, 30},     {1, 2, 1900, 31},      {28, 2, 1900, 58},
        {29, 2, 1900, noDate},  {1, 3, 1900, 59},      {31, 12, 2078, 65378}, {1, 1, 2079, noDate},
        {31, 12, 1899, noDate}, {29, 2, 2000, 36583},  {21, 12, 93, 34322},   {0, 1, 1950, noDate},
        {31, 4, 1950, noDate},  {1, 13, 1950, noDate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dmyToDayNumber(c.day, c.month, c.year), c.number)
            << c.day << "." << c.month << "." << c.year;

    const Dmy none = dayNumberToDmy(noDate);
    EXPECT_EQ(none.day + none.month + none.year, 0);
}

TEST(DateTime, DayNumbersRoundTripOverTheWholeRange) {
    // A calendar counted forward one day at a time, so the conversion is compared with something
    // other than its own inverse.
    int expectedDay = 1, expectedMonth = 1, expectedYear = 1900;
    for (int n = 0; n <= 65378; ++n) {
        const Dmy d = dayNumberToDmy(static_cast<DayNumber>(n));
        ASSERT_EQ(d.day, expectedDay) << n;
        ASSERT_EQ(d.month, expectedMonth) << n;
        ASSERT_EQ(d.year, expectedYear) << n;
        ASSERT_EQ(dmyToDayNumber(d.day, d.month, d.year), n);
        // The month's length carries into the month and the year: after 31 December comes 1
        // January of the next year.
        if (++expectedDay > daysInMonth(expectedMonth, expectedYear)) {
            expectedDay = 1;
            if (++expectedMonth > 12) expectedMonth = 1, ++expectedYear;
        }
    }
}

TEST(DateTime, CalendarRules) {
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(1996));
    EXPECT_TRUE(isLeapYear(96));
    EXPECT_FALSE(isLeapYear(2100));
    // The 400-year rule of the Gregorian calendar would make 4000 a leap year; here it is not one.
    EXPECT_FALSE(isLeapYear(4000));
    EXPECT_EQ(daysInMonth(2, 2000), 29);
    EXPECT_EQ(daysInMonth(2, 1900), 28);
    EXPECT_EQ(daysInMonth(4, 1990), 30);
    EXPECT_EQ(daysInMonth(0, 1990), 0);
    EXPECT_EQ(daysInMonth(13, 1990), 0);
    EXPECT_EQ(dayOfWeek(0), 1);  // 1 January 1900 was a Monday
    EXPECT_EQ(dayOfWeek(dmyToDayNumber(21, 12, 1993)), 2);
    EXPECT_EQ(dayOfWeek(noDate), 7);
}

TEST(DateTime, TimePictures) {
    struct Case {
        const char* picture;
        TimeOfDay t;
        const char* text;
    };
    // With "te" the hours run from 12 through 1 to 11, so 0 is 12:00 am and 43200 is 12:00 pm.
    // noTime blanks the digits, but the letters still read am.
    const Case cases[] = {
        {"hh:mm", 0, "00:00"},           {"hh:mm", 86399, "23:59"},
        {"hh:mm", 46800, "13:00"},       {"hh:mm", noTime, "  :  "},
        {"hh:mm te", 0, "12:00 am"},     {"hh:mm te", 46800, "01:00 pm"},
        {"hh:mm te", 43200, "12:00 pm"}, {"hh:mm te", noTime, "  :   am"},
        {"HH:mm:ss", 32400, " 9:00:00"}, {" hh:mm ", 3661, " 01:01 "},
        {"hh:mm e", 0, "00:00 e"},  // without a t the e is left alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeToText(c.picture, c.t), c.text) << c.picture << " " << c.t;
}

TEST(DateTime, TextToTime) {
    struct Case {
        const char* picture;
        const char* text;
        TimeOfDay t;
    };
    // Two results mark unusable text: noTime for bad contents and 0 for a wrong length, which
    // looks the same as midnight. 12:30 gives 12 * 3600 + 30 * 60 = 45000, and 23:59:60 reaches
    // 86400, which comes back as 0.
    const Case cases[] = {
        {" hh:mm ", " 12:30 ", 45000},
        {" hh:mm ", " 24:00 ", noTime},
        {" hh:mm ", "   :30 ", noTime},
        {" hh:mm ", " 1 :30 ", 5400},  // blanks inside a run are ignored
        {" hh:mm ", " 9:00", 0},       // a length mismatch reads as 0:00:00
        {" hh:mm ", " ab:00 ", noTime},
        {"hh:mm", "12:60", 46800},  // 60 minutes pass
        {"hh:mm:ss", "23:59:60", 0},
        {"hh:mm te", "12:00 am", 0},
        {"hh:mm te", "12:00 pm", 43200},
        {"hh:mm te", "01:30 pm", 48600},
        {"hh:mm te", "01:30 PM", 48600},
        {"hh:mm te", "01:30  m", 5400},  // a blank am/pm letter reads as am
        {"hh:mm te", "01:30 a ", 5400},
        {"hh:mm te", "13:00 pm", noTime},
        {"hh:mm te", "00:00 am", noTime},
        {"hh:mm te", "01:30 xm", noTime},
        {"hh:mm te", "01:30 ax", noTime},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToTime(c.picture, c.text), c.t) << c.picture << " \"" << c.text << '"';
}

TEST(DateTime, TextToHmsKeepsTheValuesReadWhenItFails) {
    // A field that the picture asks for but the text leaves blank is -1; one the picture lacks is
    // 0.
    const HmsResult blank = textToHms(" hh:mm ", "   :   ");
    EXPECT_FALSE(blank.ok);
    EXPECT_EQ(blank.hours, -1);
    EXPECT_EQ(blank.minutes, -1);
    EXPECT_EQ(blank.seconds, 0);  // no s in the picture

    const HmsResult hoursOnly = textToHms(" hh:mm ", "   :30 ");
    EXPECT_FALSE(hoursOnly.ok);
    EXPECT_EQ(hoursOnly.hours, -1);
    // Reading goes on after the missing hours, so the minutes still arrive.
    EXPECT_EQ(hoursOnly.minutes, 30);
}

TEST(DateTime, HmsConversions) {
    const Hms none = timeToHms(noTime);
    // noTime splits into zeros just as midnight does, so a caller must tell them apart beforehand.
    EXPECT_EQ(none.hours + none.minutes + none.seconds, 0);
    const Hms last = timeToHms(86399);
    EXPECT_EQ(last.hours, 23);
    EXPECT_EQ(last.minutes, 59);
    EXPECT_EQ(last.seconds, 59);
    // Both this and the next call add up to 86400 seconds, a full day, and give midnight.
    EXPECT_EQ(hmsToTime(24, 0, 0), 0);
    EXPECT_EQ(hmsToTime(23, 59, 60), 0);
    // Minutes and seconds may be 60, but hours stop at 23.
    EXPECT_TRUE(isValidHms(23, 60, 60));
    EXPECT_FALSE(isValidHms(24, 0, 0));
    EXPECT_FALSE(isValidHms(0, 61, 0));
    EXPECT_FALSE(isValidHms(0, 0, -1));
}
