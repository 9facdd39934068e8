/*
 * Turns the system time into a local date, all zeros when conversion fails.
 */
#include "text/clock.h"

#include <ctime>

CivilDate SystemClock::today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return CivilDate{0, 0, 0};
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
