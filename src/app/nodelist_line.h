#pragma once
// What an accepted application becomes in the network's nodelist: the
// fields of its data line (`,NODE,NAME,LOCATION,SYSOP,PHONE,SPEED,FLAGS`),
// the flags it speaks for, and what is left for the coordinator to decide,
// for the comment line. One table maps a MAXIMUM BAUD RATE item to its speed
// field, its modem flags and the choice it leaves; the line writer, the
// segment edit, the manual and the tests all read it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application_file_reader.h"
#include "app/node_address.h"
#include "app/records.h"

struct NodelistEntry {
    ApplicationKind kind = ApplicationKind::New;
    NodeAddress address;             // FIDONET ADDRESS
    std::optional<NodeAddress> hub;  // HUB ADDRESS (CURRENT HUB in a removal); none when empty
    // The data line's fields after the keyword and the node number, as
    // written: blanks already underscores. Empty for a removal.
    std::string name, location, sysop, phone, speed;
    // A removal's BBS NAME and SYSOP NAME the same way, for its comment
    // (a byte outside 0x20 to 0x7E as a backslash and three octal digits).
    // Empty for an ADD or UPDATE, whose name and sysop say it.
    std::string removedName, removedSysop;
    // The application's own flags in the order written: CM for whole-day
    // hours, then the modem flags of its baud item.
    std::vector<std::string> flags;
    bool wholeDay = false;             // both hours 00:00 to 23:59: CM
    bool speaksForModemFlags = false;  // its baud item maps to modem flags
    // What the coordinator must still decide, each a phrase of the comment
    // line ("BINKLEY: X flag depends on its version").
    std::vector<std::string> leftToCoordinator;
};

struct NodelistResult {
    // Without line ends: --check's problems first, then the nodelist's,
    // "FILE:LINE: MESSAGE" or "FILE: MESSAGE", on the line of the value
    // concerned (one the check names gets no second). None when the entry
    // is there.
    std::vector<std::string> problems;
    std::optional<NodelistEntry> entry;
    // "; 1:234/567 ADD T2631200.ZVN: ...", without its line end: 0x20 to
    // 0x7E only, at most 157 characters.
    std::string comment;
};

// The entry a file read under `name` implies, or why it cannot be listed.
NodelistResult nodelistEntryOf(const std::string& name, const ReadResult& read);

// The data line without its line end, keyword empty:
// ",567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B".
// Empty for a removal, which has none.
std::string dataLine(const NodelistEntry& entry);

// One of the modem flags of FTS-5001 section 5.2, case ignored ("V32b").
bool isModemFlag(std::string_view flag);
