#pragma once
// The text of application files for the reader's, the check's and the
// nodelist's tests, and the system they are mostly about.

#include <cstddef>
#include <string>
#include <vector>

#include "app/records.h"
#include "text/strings.h"

// A field's text as the form stores it after typing: the picture's leading
// blank, the value, blanks to the picture's length (the pictures here hold
// no literal but the blanks around them).
inline std::string typed(const std::string& value, std::size_t pictureLength) {
    return padRight(" " + value, static_cast<int>(pictureLength));
}

// Lines as a file holds them, each ended by `end`.
inline std::string joined(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string out;
    for (const std::string& l : lines) out += l + end;
    return out;
}

// The manual's example: a system a coordinator lists as it is.
inline ApplicationRecord tigerDen() {
    ApplicationRecord r;
    initApplicationRecord(r);
    r.bbsName = typed("THE TIGER DEN", 32);
    r.sysopName = typed("JOHN SMITH", 27);
    r.fidonetAddress = typed("1:234/567", 14);
    r.bbsPhone = typed("312-555-1212", 14);
    r.city = typed("CHICAGO", 22);
    r.state = typed("IL Illinois", 25);
    r.maxBaudRate = typed("14400V", 10);
    r.mailerSoftware = typed("BINKLEY", 11);
    r.systemPassword = typed("SECRET", 10);
    r.hubAddress = typed("1:234/1", 14);
    return r;
}
