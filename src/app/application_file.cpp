#include "app/application_file.h"

#include "text/clock.h"
#include "text/cp437.h"
#include "text/date_time.h"
#include "text/phonetic_key.h"
#include "text/strings.h"

namespace {

constexpr int valueWidth = 35;
constexpr const char* datePicture = "mm/dd/yy";
constexpr const char* timePicture = "hh:mm";

// A control byte in a value would break or garble the file's lines.
std::string visibleValue(std::string value) {
    for (char& c : value) {
        auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) c = ' ';
    }
    return value;
}

std::string line(const std::string& value, const char* label) {
    return padRight(visibleValue(value), valueWidth) + ": " + label;
}

template <std::size_t N>
std::string field(const FixedString<N>& s) {
    return trimLeading(s.str());
}

// The lines both files open with: the date, the status and the five fields
// both forms start with.
template <class Record>
std::vector<std::string> openingLines(const Record& r, const char* status,
                                      const std::string& today) {
    return {
        line(today, "APPLICATION DATE"),
        line(status, "APP STATUS"),
        line(field(r.bbsName), "BBS NAME"),
        line(field(r.sysopName), "SYSOP NAME"),
        line(field(r.fidonetAddress), "FIDONET ADDRESS"),
        line(field(r.bbsPhone), "BBS PHONE NUMBER"),
        line(field(r.voicePhone), "VOICE PHONE NUMBER"),
    };
}

// A key's first character must not make the name a path, a hidden file or
// something a listing cannot show.
void plainFirstChar(std::string& key) {
    auto c = static_cast<unsigned char>(key[0]);
    if (c <= 32 || c == '\\' || c == '/' || c == ':' || c == '.') key[0] = '0';
}

std::string onDisk(const std::string& name) {
    std::string out;
    for (unsigned char b : name) {
        if (b >= 127)
            out += utf8(cp437ToUnicode(b));
        else
            out += static_cast<char>(b);
    }
    return out;
}

// key 1 from the BBS name and the password, key 2 from the address and `second`.
std::string fileName(const std::string& bbsName, const std::string& password,
                     const std::string& address, const std::string& second) {
    std::string key1 = phoneticKey(trimLeading(bbsName).substr(0, 4) + password);
    std::string key2 = phoneticKey(trimLeading(address).substr(0, 4) + second);
    // A blank first character of key 1 is dropped by the trim; one of key 2 becomes "0".
    key1 = trimBoth(key1);
    if (!key1.empty()) plainFirstChar(key1);
    plainFirstChar(key2);
    return onDisk(key1 + key2 + ".ZVN");
}

const char* statusText(ApplicationKind kind) {
    switch (kind) {
        case ApplicationKind::New:
            return "ADD";
        case ApplicationKind::Update:
            return "UPDATE";
        case ApplicationKind::Removal:
            break;
    }
    return "REMOVE";
}

SaveResult saveLines(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return saveFile(name, bytes);
}

}  // namespace

std::string removalFileName(const RemovalRecord& r) {
    return fileName(r.bbsName.str(), r.systemPassword.str(), r.fidonetAddress.str(),
                    r.sysopName.str());
}

std::string applicationFileName(const ApplicationRecord& r) {
    return fileName(r.bbsName.str(), r.systemPassword.str(), r.fidonetAddress.str(), r.city.str());
}

std::vector<std::string> removalFileLines(const RemovalRecord& r, const std::string& today) {
    std::vector<std::string> lines = openingLines(r, statusText(ApplicationKind::Removal), today);
    lines.insert(lines.end(), {
                                  line(field(r.systemPassword), "SYSTEM PASSWORD"),
                                  line(field(r.currentHub), "HUB ADDRESS"),
                              });
    return lines;
}

std::vector<std::string> applicationFileLines(const ApplicationRecord& r, ApplicationKind kind,
                                              const std::string& today) {
    auto flag = [](std::uint8_t f) { return f ? "TRUE" : "FALSE"; };
    std::vector<std::string> lines = openingLines(r, statusText(kind), today);
    lines.insert(lines.end(),
                 {
                     line(field(r.city), "CITY"),
                     line(field(r.closestBigCity), "CLOSEST LARGE CITY"),
                     line(field(r.state), "STATE"),
                     line(field(r.country), "COUNTRY"),
                     line(field(r.maxBaudRate), "MAXIMUM BAUD RATE"),
                     line(timeToText(timePicture, r.bbsHoursStart), "BBS HOURS START"),
                     line(timeToText(timePicture, r.bbsHoursEnd), "BBS HOURS END"),
                     line(timeToText(timePicture, r.fileRequestStart), "FILE REQUEST HOURS START"),
                     line(timeToText(timePicture, r.fileRequestEnd), "FILE REQUEST HOURS END"),
                     line(field(r.mailerSoftware), "MAILER SOFTWARE"),
                     line(field(r.systemPassword), "SYSTEM PASSWORD"),
                     line(flag(r.joinTirvo), "JOIN TIRVO"),
                     line(flag(r.joinZuvan), "JOIN ZUVAN"),
                     line(field(r.hubAddress), "HUB ADDRESS"),
                 });
    return lines;
}

SaveResult writeRemovalFile(const RemovalRecord& record, const Clock& clock) {
    return saveLines(removalFileName(record),
                     removalFileLines(record, todayText(datePicture, clock)));
}

SaveResult writeApplicationFile(const ApplicationRecord& record, ApplicationKind kind,
                                const Clock& clock) {
    return saveLines(applicationFileName(record),
                     applicationFileLines(record, kind, todayText(datePicture, clock)));
}
