#include "app/nodelist_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "app/application_check.h"
#include "app/application_file.h"
#include "app/application_file_lines.h"
#include "app/choice_items.h"
#include "app/nodelist_mapping.h"
#include "app/nodelist_segment.h"
#include "text/date_time.h"
#include "text/strings.h"

namespace {

using namespace applicationfile;

// The STATE item of a system outside the USA: its location is the city alone.
constexpr std::string_view outsideUsa = "XX";

// A byte the nodelist cannot hold (outside 0x20 to 0x7E) as a backslash and
// three octal digits, so a comment or a message stays 7-bit and shows it.
std::string sevenBit(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x20 && byte <= 0x7E) {
            out += c;
            continue;
        }
        out += '\\';
        out += static_cast<char>('0' + (byte >> 6));
        out += static_cast<char>('0' + ((byte >> 3) & 7));
        out += static_cast<char>('0' + (byte & 7));
    }
    return out;
}

std::string quoted(std::string_view value) {
    return "'" + sevenBit(value) + "'";
}

// A nodelist field holds no blank: FTS-5000 puts '_' in its place.
std::string underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// One value of the file, found by the record member it is stored into.
struct Value {
    std::string_view label;
    std::size_t line = 0;
    std::string raw;   // as the file holds it, without its padding
    std::string text;  // as the record holds it, trimmed: what the line is made of
};

template <class Record, std::size_t N, std::size_t M>
Value valueOf(const std::array<FileLine<Record>, N>& table, const Record& record,
              const OpeningValues& opening, FixedString<M> Record::*member) {
    Value value;
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].kind != ValueKind::Text) continue;
        // The entry whose slot writes the member is its line.
        Record probe{};
        table[i].text(probe).assign("x");
        if ((probe.*member).length == 0) continue;
        value.label = table[i].label;
        value.line = openingLineCount + i + 1;
        if (i < opening.values.size()) value.raw = trimBlanksAndTabs(opening.values[i]);
        break;
    }
    value.text = trimBlankLike((record.*member).str());
    return value;
}

// The nodelist's own problems. A line the check named already gets none of
// them: its message stands, and the file is not listed either way.
class Problems {
  public:
    explicit Problems(std::vector<std::size_t> named) : named_(std::move(named)) {}

    void add(std::size_t line, std::string what) {
        if (std::find(named_.begin(), named_.end(), line) == named_.end())
            list_.push_back({line, std::move(what)});
        any_ = true;
    }
    bool any() const { return any_; }

    std::vector<std::string> lines(const std::string& shownName) {
        std::stable_sort(list_.begin(), list_.end(),
                         [](const Entry& a, const Entry& b) { return a.line < b.line; });
        std::vector<std::string> out;
        for (const Entry& e : list_)
            out.push_back(shownName + ":" + std::to_string(e.line) + ": " + e.what);
        return out;
    }

  private:
    struct Entry {
        std::size_t line;
        std::string what;
    };
    std::vector<std::size_t> named_;
    std::vector<Entry> list_;
    bool any_ = false;
};

// A value going into the data line as it is: a comma would split its field,
// and FTS-5000 allows printable 7-bit characters only. Nothing is replaced.
bool charactersFit(const Value& value, Problems& problems) {
    for (const char c : value.raw) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == ',') {
            problems.add(value.line, std::string(value.label) + " " + quoted(value.raw) +
                                         " holds a comma, which would split the nodelist's field");
            return false;
        }
        if (byte < 0x20 || byte > 0x7E) {
            problems.add(value.line,
                         std::string(value.label) + " " + quoted(value.raw) +
                             " holds a byte outside 0x20 to 0x7E: the nodelist takes 7-bit "
                             "characters only");
            return false;
        }
    }
    return true;
}

// The check names an address out of shape or out of range on its line, and
// a file it names is not listed: such an address only reads as none here.
std::optional<NodeAddress> addressIn(const Value& value) {
    const std::optional<NodeAddress> address = parseNodeAddress(value.text);
    if (address && addressRangeProblem(*address).empty()) return address;
    return std::nullopt;
}

// FIDONET ADDRESS: a node of a net, which is what a data line lists.
std::optional<NodeAddress> listedAddress(const Value& value, Problems& problems) {
    const std::optional<NodeAddress> address = addressIn(value);
    if (!address) return std::nullopt;
    if (address->point) {
        problems.add(value.line, addressText(*address) +
                                     " is a point: points are listed in a pointlist, not in "
                                     "the nodelist");
        return std::nullopt;
    }
    if (address->node == 0) {
        problems.add(value.line, addressText(*address) +
                                     " is node 0: a host's line, which the coordinator writes "
                                     "by hand");
        return std::nullopt;
    }
    return address;
}

// HUB ADDRESS (CURRENT HUB in a removal): none when empty.
std::optional<NodeAddress> hubOf(const Value& value) {
    if (value.text.empty()) return std::nullopt;
    return addressIn(value);
}

// BBS NAME, SYSOP NAME: the check has made sure they are not empty.
std::string nameField(const Value& value, Problems& problems) {
    return charactersFit(value, problems) ? underscored(value.text) : std::string();
}

// CITY_ST, or the city alone outside the USA. An empty city would leave the
// field to the nodelist tools, which put a word of their own in it.
std::string locationField(const Value& city, const Value& state, Problems& problems) {
    std::string location;
    if (charactersFit(city, problems)) {
        if (city.text.empty())
            problems.add(city.line, "CITY is empty: the nodelist's location needs it");
        else
            location = underscored(city.text);
    }

    const auto& items = choiceitems::stateItems;
    const bool listed = std::find(items.begin(), items.end(), state.text) != items.end();
    if (!charactersFit(state, problems)) return {};
    if (!listed) {
        problems.add(state.line, state.text.empty()
                                     ? std::string("STATE is empty: expected an item of its list")
                                     : "expected a STATE of its list, such as 'IL Illinois', "
                                       "not " +
                                           quoted(state.raw));
        return {};
    }
    const std::string letters = state.text.substr(0, 2);
    return letters == outsideUsa ? location : location + "_" + letters;
}

// "1-" and the three groups (the check has made sure every digit place holds
// one, or none does); country code 1 is all the form's phone picture
// and these two countries share. No number, or another country, is the
// coordinator's to list.
std::string phoneField(const Value& phone, const Value& country, Problems& problems) {
    bool ok = true;
    if (country.text != "USA" && country.text != "CANADA") {
        problems.add(country.line,
                     (country.text.empty() ? std::string("COUNTRY is empty")
                                           : "COUNTRY " + quoted(country.raw)) +
                         ": its calling code is not known (the phone is listed for USA and "
                         "CANADA only)");
        ok = false;
    }
    if (!charactersFit(phone, problems)) return {};
    const bool anyDigit = std::any_of(phone.text.begin(), phone.text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (!anyDigit) {
        problems.add(phone.line,
                     "BBS PHONE NUMBER is empty: a node without one is the coordinator's to list");
        return {};
    }
    return ok ? "1-" + phone.text : std::string();
}

const BaudMapping* baudOf(const Value& baud, Problems& problems) {
    if (!charactersFit(baud, problems)) return nullptr;
    const BaudMapping* mapping = baudMappingOf(baud.text);
    if (!mapping)
        problems.add(baud.line,
                     baud.text.empty()
                         ? std::string("MAXIMUM BAUD RATE is empty: expected an item of its list")
                         : "expected a MAXIMUM BAUD RATE of its list, such as 14400V, not " +
                               quoted(baud.raw));
    return mapping;
}

// Mail accepted around the clock (FTS-5001 section 5.1): 00:00 to 23:59.
bool isWholeDay(TimeOfDay start, TimeOfDay end) {
    return start >= 0 && start / 60 == 0 && end >= 0 && end / 60 == 23 * 60 + 59;
}

std::string hoursText(TimeOfDay start, TimeOfDay end) {
    const auto text = [](TimeOfDay t) {
        return t == noTime ? std::string("none") : timeToText("hh:mm", t);
    };
    return text(start) + "-" + text(end);
}

// What a new or an update application says; its problems as it goes.
NodelistEntry applicationEntry(const ApplicationRecord& r, const OpeningValues& opening,
                               Problems& problems) {
    const auto& table = applicationLines();
    const auto value = [&](auto member) { return valueOf(table, r, opening, member); };
    using R = ApplicationRecord;

    NodelistEntry entry;
    if (const auto address = listedAddress(value(&R::fidonetAddress), problems))
        entry.address = *address;
    entry.hub = hubOf(value(&R::hubAddress));
    entry.name = nameField(value(&R::bbsName), problems);
    entry.sysop = nameField(value(&R::sysopName), problems);
    entry.location = locationField(value(&R::city), value(&R::state), problems);
    entry.phone = phoneField(value(&R::bbsPhone), value(&R::country), problems);

    const BaudMapping* baud = baudOf(value(&R::maxBaudRate), problems);
    entry.wholeDay = isWholeDay(r.bbsHoursStart, r.bbsHoursEnd) &&
                     isWholeDay(r.fileRequestStart, r.fileRequestEnd);
    if (entry.wholeDay) entry.flags.emplace_back("CM");
    if (baud) {
        entry.speed = baud->speed;
        for (const std::string_view flag : baud->flags()) entry.flags.emplace_back(flag);
        entry.speaksForModemFlags = !baud->flags().empty();
        if (!baud->leftToCoordinator.empty())
            entry.leftToCoordinator.emplace_back(baud->leftToCoordinator);
    }
    // No T or #nn flag: the form's hours carry no time zone.
    if (!entry.wholeDay)
        entry.leftToCoordinator.push_back(
            "not CM: BBS " + hoursText(r.bbsHoursStart, r.bbsHoursEnd) + ", file requests " +
            hoursText(r.fileRequestStart, r.fileRequestEnd));
    // No X flag: which one a mailer takes depends on its version.
    const std::string mailer = sevenBit(trimBlankLike(r.mailerSoftware.str()));
    entry.leftToCoordinator.push_back(mailer.empty()
                                          ? std::string("no mailer named: X flag not known")
                                          : mailer + ": X flag depends on its version");
    return entry;
}

NodelistEntry removalEntry(const RemovalRecord& r, const OpeningValues& opening,
                           Problems& problems) {
    const auto& table = removalLines();
    const auto value = [&](auto member) { return valueOf(table, r, opening, member); };
    using R = RemovalRecord;

    NodelistEntry entry;
    entry.kind = ApplicationKind::Removal;
    if (const auto address = listedAddress(value(&R::fidonetAddress), problems))
        entry.address = *address;
    entry.hub = hubOf(value(&R::currentHub));
    entry.removedName = sevenBit(underscored(value(&R::bbsName).text));
    entry.removedSysop = sevenBit(underscored(value(&R::sysopName).text));
    entry.leftToCoordinator.push_back("delete node " + std::to_string(entry.address.node) + " (" +
                                      entry.removedName + ", " + entry.removedSysop +
                                      ") from net " + std::to_string(entry.address.net));
    return entry;
}

std::string join(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += between;
        out += part;
    }
    return out;
}

// "; 1:234/567 ADD T2631200.ZVN: ...": the blank after ';' keeps the words
// from reading as interest flags (FTS-5000 section 5.1). Cut to fit, the
// cut shown.
std::string commentOf(const NodelistEntry& entry, const std::string& name) {
    const std::string file = sevenBit(name.substr(name.rfind('/') + 1));
    std::string comment = "; " + addressText(entry.address) + " " + statusText(entry.kind) + " " +
                          file + ": " + join(entry.leftToCoordinator, "; ");
    if (comment.size() > longestSegmentLine)
        comment = comment.substr(0, longestSegmentLine - 3) + "...";
    return comment;
}

}  // namespace

NodelistResult nodelistEntryOf(const std::string& name, const ReadResult& read) {
    NodelistResult result;
    const CheckResult check = checkApplication(name, read);
    if (!check.ok) result.problems = check.lines;
    // A file the reader refused has no values to go on.
    if (!read.opened || !read.opening) return result;

    const std::string shown = shownName(name);
    Problems problems(check.problemLines);
    const OpenedApplication& opened = *read.opened;
    NodelistEntry entry = opened.removalFile
                              ? removalEntry(opened.removal, *read.opening, problems)
                              : applicationEntry(opened.application, *read.opening, problems);
    for (std::string& line : problems.lines(shown)) result.problems.push_back(std::move(line));
    if (!check.ok || problems.any()) return result;

    if (const auto kind = kindOfStatus(trimBlanksAndTabs(read.opening->status))) entry.kind = *kind;
    result.comment = commentOf(entry, name);
    result.entry = std::move(entry);
    return result;
}

std::string dataLine(const NodelistEntry& entry) {
    if (entry.kind == ApplicationKind::Removal) return {};
    std::string line = "," + std::to_string(entry.address.node) + "," + entry.name + "," +
                       entry.location + "," + entry.sysop + "," + entry.phone + "," + entry.speed;
    for (const std::string& flag : entry.flags) line += "," + flag;
    return line;
}

bool isModemFlag(std::string_view flag) {
    // FTS-5001 section 5.2.
    static constexpr std::array<std::string_view, 19> modemFlags = {
        "V22", "V29", "V32", "V32B", "V34", "V90C", "V90S", "V32T", "VFC", "HST",
        "H14", "H16", "X2C", "X2S",  "ZYX", "Z19",  "H96",  "PEP",  "CSP",
    };
    return std::any_of(modemFlags.begin(), modemFlags.end(), [flag](std::string_view known) {
        return sameIgnoringAsciiCase(known, flag);
    });
}
