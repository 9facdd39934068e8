/*
 * Gives both form records their starting bytes; filling them with memset is valid only because
 * they are trivially copyable, which the asserts enforce at compile time.
 */
#include "app/records.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<RemovalRecord>);
static_assert(std::is_trivially_copyable_v<ApplicationRecord>);

void clearRemovalRecord(RemovalRecord& record) {
    std::memset(&record, 0, sizeof record);
}

void initApplicationRecord(ApplicationRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.bbsHoursStart = 0;
    record.bbsHoursEnd = 86399;
    record.fileRequestStart = 0;
    record.fileRequestEnd = 86399;
    record.country = "USA";
}
