#pragma once
// The records the two forms edit in place. The layout is fixed byte for byte:
// every member sits at its offset, checked below. All strings have alignment
// one and the four times fall on multiples of four, so the natural layout is
// already the right one, with no padding, and a time member can be bound by
// reference like any aligned int.

#include <cstddef>
#include <cstdint>

#include "text/date_time.h"
#include "text/fixed_string.h"

enum class ApplicationKind { New, Update, Removal };

struct RemovalRecord {
    FixedString<32> bbsName;
    FixedString<27> sysopName;
    FixedString<14> fidonetAddress;
    FixedString<14> bbsPhone;
    FixedString<14> voicePhone;
    FixedString<10> systemPassword;
    FixedString<14> currentHub;
};

struct ApplicationRecord {
    FixedString<32> bbsName;
    FixedString<27> sysopName;
    FixedString<14> fidonetAddress;
    FixedString<14> bbsPhone;
    FixedString<14> voicePhone;
    FixedString<22> city;
    FixedString<22> closestBigCity;  // CLOSEST BIG CITY (the file says CLOSEST LARGE CITY)
    FixedString<25> state;
    FixedString<22> country;
    FixedString<10> maxBaudRate;
    std::int32_t bbsHoursStart;
    std::int32_t bbsHoursEnd;
    std::int32_t fileRequestStart;
    std::int32_t fileRequestEnd;
    FixedString<11> mailerSoftware;
    FixedString<10> systemPassword;
    std::uint8_t joinTirvo;
    std::uint8_t joinZuvan;
    FixedString<14> hubAddress;
};

static_assert(sizeof(TimeOfDay) == sizeof(std::int32_t));

static_assert(sizeof(RemovalRecord) == 132);
static_assert(offsetof(RemovalRecord, bbsName) == 0);
static_assert(offsetof(RemovalRecord, sysopName) == 33);
static_assert(offsetof(RemovalRecord, fidonetAddress) == 61);
static_assert(offsetof(RemovalRecord, bbsPhone) == 76);
static_assert(offsetof(RemovalRecord, voicePhone) == 91);
static_assert(offsetof(RemovalRecord, systemPassword) == 106);
static_assert(offsetof(RemovalRecord, currentHub) == 117);

static_assert(sizeof(ApplicationRecord) == 268);
static_assert(offsetof(ApplicationRecord, bbsName) == 0);
static_assert(offsetof(ApplicationRecord, sysopName) == 33);
static_assert(offsetof(ApplicationRecord, fidonetAddress) == 61);
static_assert(offsetof(ApplicationRecord, bbsPhone) == 76);
static_assert(offsetof(ApplicationRecord, voicePhone) == 91);
static_assert(offsetof(ApplicationRecord, city) == 106);
static_assert(offsetof(ApplicationRecord, closestBigCity) == 129);
static_assert(offsetof(ApplicationRecord, state) == 152);
static_assert(offsetof(ApplicationRecord, country) == 178);
static_assert(offsetof(ApplicationRecord, maxBaudRate) == 201);
static_assert(offsetof(ApplicationRecord, bbsHoursStart) == 212);
static_assert(offsetof(ApplicationRecord, bbsHoursEnd) == 216);
static_assert(offsetof(ApplicationRecord, fileRequestStart) == 220);
static_assert(offsetof(ApplicationRecord, fileRequestEnd) == 224);
static_assert(offsetof(ApplicationRecord, mailerSoftware) == 228);
static_assert(offsetof(ApplicationRecord, systemPassword) == 240);
static_assert(offsetof(ApplicationRecord, joinTirvo) == 251);
static_assert(offsetof(ApplicationRecord, joinZuvan) == 252);
static_assert(offsetof(ApplicationRecord, hubAddress) == 253);

// Every byte zero: every string empty.
void clearRemovalRecord(RemovalRecord& record);
// Every byte zero, then hours 00:00:00 to 23:59:59 for both ranges and country "USA".
void initApplicationRecord(ApplicationRecord& record);
