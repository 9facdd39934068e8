/*
 * Checks the records byte by byte as well as through their members. The clear and default tests
 * first fill a record with junk, so a byte that the function under test skips shows up; the later
 * tests start from initApplicationRecord and check member offsets and string limits.
 */
#include "app/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Looks at the raw object, so padding and unused string bytes count too; one nonzero byte fails
// it.
bool allZero(const RemovalRecord& r) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    for (std::size_t i = 0; i < sizeof r; ++i)
        if (bytes[i] != 0) return false;
    return true;
}
}  // namespace

TEST(Records, ClearRemovalRecordZeroesEveryByte) {
    RemovalRecord r;
    std::memset(&r, 0xA5, sizeof r);
    clearRemovalRecord(r);
    EXPECT_TRUE(allZero(r));
    EXPECT_EQ(r.currentHub.str(), "");
}

TEST(Records, InitApplicationRecordSetsOnlyTheDefaults) {
    ApplicationRecord r;
    std::memset(&r, 0xA5, sizeof r);
    initApplicationRecord(r);
    EXPECT_EQ(r.country.str(), "USA");
    EXPECT_EQ(r.bbsHoursStart, 0);
    EXPECT_EQ(r.bbsHoursEnd, 86399);
    EXPECT_EQ(r.fileRequestStart, 0);
    EXPECT_EQ(r.fileRequestEnd, 86399);
    EXPECT_EQ(r.joinTirvo, 0);
    EXPECT_EQ(r.joinZuvan, 0);

    // Apart from the country and the two range ends, every byte is zero.
    ApplicationRecord expected;
    std::memset(&expected, 0, sizeof expected);
    expected.country = "USA";
    expected.bbsHoursEnd = expected.fileRequestEnd = 86399;
    // Covers what the member checks above miss, such as leftover 0xA5 in the bytes of country
    // after "USA".
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0);
}

TEST(Records, MembersAreLaidOutLittleEndianAtTheirOffsets) {
    ApplicationRecord r;
    initApplicationRecord(r);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    EXPECT_EQ(bytes[178], 3);  // country's length byte
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 179), 3), "USA");
    // 86399 is 0x0001517F, stored lowest byte first.
    const unsigned char end[4] = {0x7F, 0x51, 0x01, 0x00};  // 86399
    EXPECT_EQ(std::memcmp(bytes + 216, end, 4), 0);
    EXPECT_EQ(std::memcmp(bytes + 224, end, 4), 0);
}

TEST(Records, AStringNeverOutgrowsItsCapacity) {
    ApplicationRecord r;
    initApplicationRecord(r);
    // 40 characters are cut to 32, not refused.
    r.bbsName = std::string(40, 'X');
    EXPECT_EQ(r.bbsName.length, 32);
    EXPECT_EQ(r.sysopName.length, 0);  // the next member is untouched
    r.maxBaudRate = "1234567890";
    EXPECT_EQ(r.maxBaudRate.str(), "1234567890");
}
