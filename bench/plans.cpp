#include "plans.h"

namespace bench {

namespace {

// Up and down within the three items, never wrapping (dialog does not wrap).
const std::vector<std::string> menuMoves{"down", "down", "up", "up", "down", "down", "up", "up"};

// Within the first six fields (BBS NAME to CITY): the seventh after them, STATE,
// opens a list. dialog takes Enter as "accept the form", so only arrows move there.
const std::vector<std::string> fieldMoves{"down", "down", "down", "down", "down",
                                          "up",   "up",   "up",   "up",   "up"};

const std::string typed = "abcdefghijkl";

struct FormRow {
    const char* label;
    int row, labelCol, fieldCol, width;
    const char* value;
};

// The full form: labels, places and widths as the program lays them out (widths
// without the pictures' blank margins), with the record's defaults.
const FormRow formRows[] = {
    {"BBS NAME", 1, 1, 22, 30, ""},
    {"SYSOP NAME", 2, 1, 22, 25, ""},
    {"FIDONET ADDRESS", 3, 1, 22, 12, ""},
    {"BBS PHONE NUMBER", 4, 1, 22, 12, ""},
    {"VOICE PHONE NUMBER", 5, 1, 22, 12, ""},
    {"CITY", 6, 1, 22, 20, ""},
    {"CLOSEST BIG CITY", 7, 1, 22, 20, ""},
    {"STATE", 8, 1, 22, 23, ""},
    {"COUNTRY", 9, 1, 22, 20, "USA"},
    {"MAXIMUM BAUD RATE", 10, 1, 22, 8, ""},
    {"BBS HOURS", 11, 1, 22, 5, "00:00"},
    {"-", 11, 29, 31, 5, "23:59"},
    {"FILE REQUEST HOURS", 12, 1, 22, 5, "00:00"},
    {"-", 12, 29, 31, 5, "23:59"},
    {"MAILER SOFTWARE", 13, 1, 22, 9, ""},
    {"SYSTEM PASSWORD", 14, 1, 22, 8, ""},
    {"JOIN TIRVO", 15, 1, 22, 1, "N"},
    {"JOIN ZUVAN", 16, 1, 22, 1, "N"},
    {"HUB ADDRESS", 17, 1, 22, 12, ""},
};

}  // namespace

std::vector<std::string> terminalEnvironment() {
    return {"TERM=xterm-256color",
            "LANG=C.UTF-8",
            "LC_ALL=C.UTF-8",
            "ESCDELAY=25",
            "NO_COLOR=",
            "COLUMNS=",
            "LINES=",
            "TMUX=",
            "STY="};
}

std::vector<std::string> leavingEnvironment() {
    std::vector<std::string> env = terminalEnvironment();
    env.front() = "TERM=tmux-256color";
    return env;
}

Plan breltaPlan(const std::string& program) {
    Plan p;
    p.name = "brelta";
    p.env = terminalEnvironment();
    p.menuCommand = {program};
    p.menuMarker = "APP SELECTION";
    p.menuMoves = menuMoves;
    p.menuQuit = {"esc"};
    p.openForm = "enter";  // on "  NEW APPLICATION  "
    p.formMarker = "HUB ADDRESS";
    p.typed = typed;  // into BBS NAME, the first field
    p.fieldMoves = fieldMoves;
    p.formQuit = {"esc", "esc"};  // the form, then the menu
    p.leaveEnv = leavingEnvironment();
    return p;
}

Plan dialogPlan(const std::string& dialog) {
    Plan p;
    p.name = "dialog";
    p.env = terminalEnvironment();
    p.menuCommand = {dialog,
                     "--title",
                     " APP SELECTION ",
                     "--no-tags",
                     "--menu",
                     "",
                     "0",
                     "0",
                     "3",
                     "0",
                     "  NEW APPLICATION  ",
                     "1",
                     "UPDATED APPLICATION",
                     "2",
                     "REMOVAL APPLICATION"};
    p.menuMarker = "APP SELECTION";
    p.menuMoves = menuMoves;
    p.menuQuit = {"esc"};
    p.formCommand = {dialog, "--title", " NEW APPLICATION ", "--form", "", "0", "0", "0"};
    for (const FormRow& r : formRows) {
        for (const std::string& a :
             {std::string(r.label), std::to_string(r.row), std::to_string(r.labelCol),
              std::string(r.value), std::to_string(r.row), std::to_string(r.fieldCol),
              std::to_string(r.width), std::to_string(r.width)})
            p.formCommand.push_back(a);
    }
    p.formMarker = "HUB ADDRESS";
    p.typed = typed;
    p.fieldMoves = fieldMoves;
    p.formQuit = {"esc"};
    p.leaveEnv = leavingEnvironment();
    return p;
}

}  // namespace bench
