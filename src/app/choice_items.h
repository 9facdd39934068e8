#pragma once
// The items of the three choice lists, in the order they are shown. The
// lists show them; the nodelist line takes the state's two letters and the
// baud item's meaning from them.

#include <array>

namespace choiceitems {

inline constexpr std::array<const char*, 52> stateItems = {
    "XX Outside USA",  "AK Alaska",         "AL Alabama",
    "AR Arkansa",      "AZ Arizona",        "CA California",
    "CO Colorado",     "CT Connecticut",    "DC Dist of Columbia",
    "DE Delaware",     "FL Florida",        "GA Georgia",
    "HI Hawaii",       "IA Iowa",           "ID Idaho",
    "IL Illinois",     "IN Indiana",        "KS Kansas",
    "KY Kentucky",     "LA Louisana",       "MA Massachusetts",
    "MD Maryland",     "ME Maine",          "MI Michigan",
    "MN Minnesota",    "MO Missouri",       "MS Mississippi",
    "MT Montana",      "NC North Carolina", "ND North Dakota",
    "NE Nebraska",     "NH New Hampshire",  "NJ New Jersey",
    "NM New Mexico",   "NV Nevada",         "NY New York",
    "OH Ohio",         "OK Oklahoma",       "OR Oregon",
    "PA Pennsylvania", "RI Rhode Island",   "SC South Carolina",
    "SD South Dakota", "TN Tennessee",      "TX Texas",
    "UT Utah",         "VA Virginia",       "VT Vermont",
    "WA Washington",   "WI Wisconsin",      "WV West Virginia",
    "WY Wyoming",
};

inline constexpr std::array<const char*, 12> baudItems = {
    "2400",   "2400V",  "9600",   "9600V", "9600H",  "14400",
    "14400V", "14400H", "14400D", "16800", "16800H", "16800D",
};

inline constexpr std::array<const char*, 5> mailerItems = {
    "DBRIDGE", "FRONTDOOR", "BINKLEY", "INTERMAIL", "OTHER",
};

}  // namespace choiceitems
