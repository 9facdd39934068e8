/*
 * Turns a removal or application record into the text lines and the phonetic file name of its
 * application file, then hands both to saveFile. Removals and applications take the same path and
 * differ in their line table, their status word and the field that ends key 2. The name depends on
 * the record alone, so saving an unchanged record on a later day targets the same name with a new
 * date line. Drafts hold the same lines under a name derived by draftName.
 */
#include "app/application_file.h"

#include <array>

#include "app/application_file_lines.h"
#include "app/draft.h"
#include "text/clock.h"
#include "text/cp437.h"
#include "text/date_time.h"
#include "text/phonetic_key.h"
#include "text/strings.h"

namespace {

using namespace applicationfile;

// The date and status lines, then one line for each entry of the table.
template <class Record, std::size_t N>
std::vector<std::string> fileLines(const std::array<FileLine<Record>, N>& table, const Record& r,
                                   const char* status, const std::string& today) {
    std::vector<std::string> lines = {fileLine(today, dateLabel), fileLine(status, statusLabel)};
    for (const FileLine<Record>& line : table)
        lines.push_back(fileLine(makeValue(line, r), line.label));
    return lines;
}

// A key's first character must not make the name a path, a hidden file or
// something a listing cannot show.
void plainFirstChar(std::string& key) {
    // Unsigned, so that a byte above 127 does not compare as negative, pass the `<= 32` test and
    // become '0'.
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
    // Leading blanks go before the cut, so "  Night Owl" with password "abc" gives phoneticKey
    // "Nighabc". A name shorter than four characters is used whole.
    std::string key1 = phoneticKey(trimLeading(bbsName).substr(0, 4) + password);
    std::string key2 = phoneticKey(trimLeading(address).substr(0, 4) + second);
    // A blank first character of key 1 is dropped by the trim; one of key 2 becomes "0".
    key1 = trimBlankLike(key1);
    // The trim can leave key 1 empty; the name then begins with key 2, whose first character is
    // made plain as well.
    if (!key1.empty()) plainFirstChar(key1);
    plainFirstChar(key2);
    return onDisk(key1 + key2 + ".ZVN");
}

SaveResult saveLines(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return saveFile(name, bytes);
}

}  // namespace

const char* statusText(ApplicationKind kind) {
    switch (kind) {
        case ApplicationKind::New:
            return "ADD";
        case ApplicationKind::Update:
            return "UPDATE";
        case ApplicationKind::Removal:
            break;
    }
    // Standing after the switch, this gives every path a return value.
    return "REMOVE";
}

// Compares with statusText itself, so the two directions cannot drift apart. The match is exact:
// "add" or "ADD " yields nothing, so callers trim padding first.
std::optional<ApplicationKind> kindOfStatus(std::string_view status) {
    for (const ApplicationKind kind :
         {ApplicationKind::New, ApplicationKind::Update, ApplicationKind::Removal})
        if (status == statusText(kind)) return kind;
    return std::nullopt;
}

std::string removalFileName(const RemovalRecord& r) {
    return fileName(r.bbsName.str(), r.systemPassword.str(), r.fidonetAddress.str(),
                    r.sysopName.str());
}

// Key 2 ends with the city here, where a removal uses the sysop name, so both kinds of file for
// one system can have different names.
std::string applicationFileName(const ApplicationRecord& r) {
    return fileName(r.bbsName.str(), r.systemPassword.str(), r.fidonetAddress.str(), r.city.str());
}

std::vector<std::string> removalFileLines(const RemovalRecord& r, const std::string& today) {
    return fileLines(removalLines(), r, statusText(ApplicationKind::Removal), today);
}

std::vector<std::string> applicationFileLines(const ApplicationRecord& r, ApplicationKind kind,
                                              const std::string& today) {
    return fileLines(applicationLines(), r, statusText(kind), today);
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

SaveResult writeRemovalDraft(const RemovalRecord& record, const Clock& clock) {
    return saveLines(draftName(removalFileName(record)),
                     removalFileLines(record, todayText(datePicture, clock)));
}

SaveResult writeApplicationDraft(const ApplicationRecord& record, ApplicationKind kind,
                                 const Clock& clock) {
    return saveLines(draftName(applicationFileName(record)),
                     applicationFileLines(record, kind, todayText(datePicture, clock)));
}
