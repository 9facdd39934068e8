#include "app/application_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

SaveResult failure(const std::string& name, int error) {
    return SaveResult{false, name, std::strerror(error)};
}

// An existing file of the name is replaced only when it is a writable file:
// the owner write bit decides even for root, for whom open() would succeed.
int targetError(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if ((st.st_mode & S_IWUSR) == 0) return EACCES;
    if (::access(name.c_str(), W_OK) != 0) return errno;
    return 0;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // no progress: give up rather than spin
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A folder that takes no new file may still hold a writable file of the
// name: that file is overwritten where it is (no temporary file is possible,
// so a failure part way leaves it cut short; the save reports the failure).
SaveResult overwriteInPlace(const std::string& name, const std::string& bytes) {
    int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return failure(name, errno);
    ::fchmod(fd, S_IRUSR | S_IWUSR);  // best effort: the file may be someone else's
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return failure(name, error);
    return SaveResult{true, name, {}};
}

// Writes into a temporary file beside the target and renames it over the
// name, so a failed save never leaves a partial file or touches the old one
// (the one exception: see overwriteInPlace).
SaveResult saveFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";

    if (int error = targetError(name)) return failure(name, error);

    std::string temp = "." + name + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES && ::access(name.c_str(), F_OK) == 0)
            return overwriteInPlace(name, bytes);
        return failure(name, error);
    }

    // 0600 whatever the umask: the file holds the system password.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), name.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return failure(name, error);
    }

    // Make the rename itself durable; the file is complete either way.
    int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return SaveResult{true, name, {}};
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
    return saveFile(removalFileName(record),
                    removalFileLines(record, todayText(datePicture, clock)));
}

SaveResult writeApplicationFile(const ApplicationRecord& record, ApplicationKind kind,
                                const Clock& clock) {
    return saveFile(applicationFileName(record),
                    applicationFileLines(record, kind, todayText(datePicture, clock)));
}
