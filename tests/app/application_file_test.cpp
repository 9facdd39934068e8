/*
 * Checks how removal and application records become a file: its name, its text lines and the save
 * to disk. Small helpers fill records the way the form would, and the expected text comes either
 * from literals or from the line builders, whose own output is pinned first by literal tables. The
 * disk tests then save through the write functions with a fixed date and compare the returned
 * result, the bytes, the mode and the folder's whole listing. They change the working directory,
 * the umask, a resource limit and a signal handler, all process-wide, so these tests must not
 * share a process with others running at the same time.
 */
#include "app/application_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "text/clock.h"

namespace fs = std::filesystem;

namespace {

// A value as the form stores it: inside its picture's two literal blanks.
template <std::size_t N>
void store(FixedString<N>& member, const std::string& value) {
    // The text ends up exactly N characters long: one blank, the value padded or cut to N - 2, one
    // blank. With N = 10, CHICAGO becomes a blank, seven letters and two more blanks.
    std::string text = " " + value;
    text.resize(N - 1, ' ');
    member = text + " ";
}

// The phones and the hub stay as clearRemovalRecord leaves them, so a test that needs them stores
// them itself. The record saves as T0001252.ZVN, a name the disk tests spell out; changing the BBS
// name, sysop or address here breaks them.
RemovalRecord tigerDenRemoval() {
    RemovalRecord r;
    clearRemovalRecord(r);
    store(r.bbsName, "THE TIGER DEN");
    store(r.sysopName, "JOHN SMITH");
    store(r.fidonetAddress, "1:234/567");
    store(r.systemPassword, "");
    return r;
}

// The city takes part in this record's file name, where the removal uses the sysop name. With
// CHICAGO the file is T0001200.ZVN, which the folder test relies on.
ApplicationRecord tigerDenApplication() {
    ApplicationRecord r;
    initApplicationRecord(r);
    store(r.bbsName, "THE TIGER DEN");
    store(r.sysopName, "JOHN SMITH");
    store(r.fidonetAddress, "1:234/567");
    store(r.city, "CHICAGO");
    store(r.systemPassword, "");
    return r;
}

// The last line gets its CR LF too, so comparing a whole file with this also proves that it ends
// in a line break.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Binary mode keeps each CR LF as two bytes. A file that can't be opened reads as an empty string,
// so a missing file shows up as a failed comparison and not as an error here.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The date that appears in the files as 12/21/93; a real clock would make the expected bytes
// change from day to day.
const FixedClock december21(CivilDate{1993, 12, 21});

// Code page 437 bytes, and the UTF-8 of the capital's glyph.
const std::string capitalEAcute = "\x90";
// Kept as separate strings and joined with +, because in one literal the C of COLE, or a digit of
// the file name, would be read as one more hex digit of the escape.
const std::string smallEAcute = "\x82";
const std::string capitalEAcuteUtf8 = "\xC3\x89";

}  // namespace

TEST(ApplicationFileName, Examples) {
    // One row feeds both kinds of record. An empty expected name means that kind is not checked
    // for the row.
    struct Case {
        const char* what;
        std::string bbsName, address, second;  // second: sysop name or city
        bool passwordStored;
        std::string removalName, applicationName;
    };
    // Rows differ from the first in as little as possible, so a changed character shows its
    // source. Without the address the 1 in T0001252 turns into 0; with the city in place of the
    // sysop the ending 252 turns into 200. A slash, dot or dash that starts the BBS name becomes
    // 0, while a blank one adds no character and leaves seven before the dot.
    const Case cases[] = {
        {"filled", "THE TIGER DEN", "1:234/567", "JOHN SMITH", true, "T0001252.ZVN", ""},
        {"city", "THE TIGER DEN", "1:234/567", "CHICAGO", true, "", "T0001200.ZVN"},
        {"blank address", "THE TIGER DEN", "", "JOHN SMITH", true, "T0000252.ZVN", ""},
        {"blank bbs name", "", "1:234/567", "JOHN SMITH", true, "0001252.ZVN", ""},
        {"slash", "/ABC", "1:234/567", "JOHN SMITH", true, "01201252.ZVN", ""},
        {"dot", ".ABC", "1:234/567", "JOHN SMITH", true, "01201252.ZVN", ""},
        {"colon", "THE TIGER DEN", ":1", "JOHN SMITH", true, "T0000252.ZVN", ""},
        {"backslash", "THE TIGER DEN", "\\1", "JOHN SMITH", true, "T0000252.ZVN", ""},
        {"dot address", "THE TIGER DEN", ".1", "JOHN SMITH", true, "T0000252.ZVN", ""},
        // A name that starts with - would be read as an option by rm, cp and --check.
        {"dash", "-ABC", "1:234/567", "JOHN SMITH", true, "01201252.ZVN", "01201252.ZVN"},
        {"dash, blank bbs name", "", "-1:234/567", "JOHN SMITH", true, "0000252.ZVN", ""},
        {"dash address", "THE TIGER DEN", "-1:234/567", "CHICAGO", true, "", "T0000200.ZVN"},
        {"accent", capitalEAcute + "COLE", "1:234/567", "JOHN SMITH", true,
         capitalEAcuteUtf8 + "2401252.ZVN", ""},
        {"folded accent", smallEAcute + "COLE", "1:234/567", "JOHN SMITH", true, "E2401252.ZVN",
         ""},
    };
    for (const auto& c : cases) {
        // Fresh records for each row, so nothing stored for one case can leak into the next.
        RemovalRecord removal;
        clearRemovalRecord(removal);
        ApplicationRecord application;
        initApplicationRecord(application);
        store(removal.bbsName, c.bbsName);
        store(application.bbsName, c.bbsName);
        store(removal.fidonetAddress, c.address);
        store(application.fidonetAddress, c.address);
        // The same text goes to the sysop name in one record and to the city in the other, since
        // each kind builds the end of its name from a different field.
        store(removal.sysopName, c.second);
        store(application.city, c.second);
        if (c.passwordStored) {
            store(removal.systemPassword, "");
            store(application.systemPassword, "");
        }
        if (!c.removalName.empty()) {
            EXPECT_EQ(removalFileName(removal), c.removalName) << c.what;
        }
        if (!c.applicationName.empty()) {
            EXPECT_EQ(applicationFileName(application), c.applicationName) << c.what;
        }
    }
}

TEST(ApplicationFileName, NeverStoredRecordsAndOddFirstCharacters) {
    RemovalRecord removal;
    clearRemovalRecord(removal);
    // Records that were only initialised still give a full eight-character name, unlike a BBS name
    // stored as blanks, which gives seven.
    EXPECT_EQ(removalFileName(removal), "00000000.ZVN");
    ApplicationRecord application;
    initApplicationRecord(application);
    EXPECT_EQ(applicationFileName(application), "00000000.ZVN");

    // No address and a control byte first in the sysop name: still a plain name.
    removal.sysopName = "\x10JOHN";
    // The sysop name was assigned directly, without the leading blank that store adds, so the
    // control byte really is the first character. It changes the ending from 000 to 250 and does
    // not itself appear in the name.
    EXPECT_EQ(removalFileName(removal), "00000250.ZVN");
}

TEST(ApplicationFileLines, RemovalFile) {
    RemovalRecord r = tigerDenRemoval();
    store(r.bbsPhone, "555-123-4567");
    store(r.voicePhone, "-   -");
    store(r.currentHub, "1:234/500");
    // Each value starts at the left edge without the blank the form stores before it, and is
    // padded to 35 characters before the colon. The phone shows that blanks inside a value
    // survive.
    const std::vector<std::string> expected = {
        "12/21/93                           : APPLICATION DATE",
        "REMOVE                             : APP STATUS",
        "THE TIGER DEN                      : BBS NAME",
        "JOHN SMITH                         : SYSOP NAME",
        "1:234/567                          : FIDONET ADDRESS",
        "555-123-4567                       : BBS PHONE NUMBER",
        "-   -                              : VOICE PHONE NUMBER",
        "                                   : SYSTEM PASSWORD",
        "1:234/500                          : HUB ADDRESS",
    };
    EXPECT_EQ(removalFileLines(r, "12/21/93"), expected);
}

TEST(ApplicationFileLines, FreshApplicationSavedAtOnce) {
    ApplicationRecord r;
    initApplicationRecord(r);
    // Pins the starting values as well as the layout: the country, both time ranges and the two
    // FALSE answers come from initApplicationRecord, as the test sets nothing itself.
    const std::vector<std::string> expected = {
        "12/21/93                           : APPLICATION DATE",
        "ADD                                : APP STATUS",
        "                                   : BBS NAME",
        "                                   : SYSOP NAME",
        "                                   : FIDONET ADDRESS",
        "                                   : BBS PHONE NUMBER",
        "                                   : VOICE PHONE NUMBER",
        "                                   : CITY",
        "                                   : CLOSEST LARGE CITY",
        "                                   : STATE",
        "USA                                : COUNTRY",
        "                                   : MAXIMUM BAUD RATE",
        "00:00                              : BBS HOURS START",
        "23:59                              : BBS HOURS END",
        "00:00                              : FILE REQUEST HOURS START",
        "23:59                              : FILE REQUEST HOURS END",
        "                                   : MAILER SOFTWARE",
        "                                   : SYSTEM PASSWORD",
        "FALSE                              : JOIN TIRVO",
        "FALSE                              : JOIN ZUVAN",
        "                                   : HUB ADDRESS",
    };
    EXPECT_EQ(applicationFileLines(r, ApplicationKind::New, "12/21/93"), expected);
}

TEST(ApplicationFileLines, UpdateWithValues) {
    ApplicationRecord r = tigerDenApplication();
    r.state = "ILLINOIS";  // the lists store plain text
    r.maxBaudRate = "14400";
    r.mailerSoftware = "FRONTDOOR";
    // A time that was not entered prints as a bare colon between blanks, which keeps it apart from
    // midnight, printed as 00:00.
    r.bbsHoursStart = noTime;
    // Times are seconds since midnight: 3600 + 1800 = 5400, printed as 01:30.
    r.fileRequestStart = 3600 + 30 * 60;
    r.joinTirvo = 1;
    store(r.closestBigCity, "CHICAGO");
    const auto lines = applicationFileLines(r, ApplicationKind::Update, "12/21/93");
    // Must be an ASSERT: the indexes below would run past the end of a shorter vector.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[1], "UPDATE                             : APP STATUS");
    EXPECT_EQ(lines[8], "CHICAGO                            : CLOSEST LARGE CITY");
    EXPECT_EQ(lines[9], "ILLINOIS                           : STATE");
    EXPECT_EQ(lines[11], "14400                              : MAXIMUM BAUD RATE");
    EXPECT_EQ(lines[12], "  :                                : BBS HOURS START");
    EXPECT_EQ(lines[14], "01:30                              : FILE REQUEST HOURS START");
    EXPECT_EQ(lines[16], "FRONTDOOR                          : MAILER SOFTWARE");
    EXPECT_EQ(lines[18], "TRUE                               : JOIN TIRVO");
    EXPECT_EQ(lines[19], "FALSE                              : JOIN ZUVAN");
}

TEST(ApplicationFileLines, ControlBytesInValuesBecomeBlanks) {
    RemovalRecord r = tigerDenRemoval();
    // The CR and LF inside the name each become one blank, and the two control bytes at the end
    // vanish into the padding.
    store(r.bbsName, "THE\rTIGER\nDEN\x10\x7F");
    // Split in two because "\x1A1:1" would take the 1 into the hex escape.
    store(r.currentHub, std::string("\x1A") + "1:1");
    const auto lines = removalFileLines(r, "12/21/93");
    EXPECT_EQ(lines[2], "THE TIGER DEN                      : BBS NAME");
    EXPECT_EQ(lines[8], "1:1                                : HUB ADDRESS");  // leading: trimmed
    // Code page 437 letters are kept as they are.
    store(r.sysopName, "J\x81RGEN");
    EXPECT_EQ(removalFileLines(r, "12/21/93")[3],
              "J\x81RGEN                             : SYSOP NAME");
}

// Each test that touches the disk runs in a fresh folder of its own.
class ApplicationFileOnDisk : public ::testing::Test {
  protected:
    // The write functions take no folder and save into the current one, so each test moves into
    // its own. mkdtemp replaces the X characters in the string's own buffer, which is why pattern
    // must be writable and is copied to dir_ only afterwards.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brelta-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        home_ = fs::current_path();
        fs::current_path(dir_);
    }
    // Goes back first, so that the process is not left standing in a deleted folder.
    void TearDown() override {
        fs::current_path(home_);
        fs::remove_all(dir_);
    }
    // Tests compare the complete set of names, so a leftover temporary file fails them as surely
    // as a missing result.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }
    // The mask drops the file type and keeps the permission, set-id and sticky bits. EXPECT is
    // used because ASSERT can't return from a function with a value; if stat fails, the zeroed
    // struct gives mode 0.
    static unsigned modeOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    fs::path dir_, home_;
};

TEST_F(ApplicationFileOnDisk, RemovalFileReadsBackByteForByte) {
    const RemovalRecord r = tigerDenRemoval();
    // With no umask to hide extra bits, the 0600 below has to come from the writer. The old mask
    // is put back before the first ASSERT, which may leave the test early.
    const mode_t old = ::umask(0);
    const SaveResult result = writeRemovalFile(r, december21);
    ::umask(old);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.fileName, "T0001252.ZVN");
    EXPECT_EQ(entries(), std::set<std::string>{"T0001252.ZVN"});

    const std::string bytes = readFile("T0001252.ZVN");
    EXPECT_EQ(bytes, joined(removalFileLines(r, "12/21/93")));
    // 8 characters of date and 27 blanks make 35, the label with its colon adds 18 and CR LF 2,
    // which gives the 55 bytes compared.
    EXPECT_EQ(bytes.substr(0, 55), "12/21/93" + std::string(27, ' ') + ": APPLICATION DATE\r\n");
    EXPECT_EQ(modeOf("T0001252.ZVN"), 0600u);
}

TEST_F(ApplicationFileOnDisk, ApplicationFileHas21LinesWithLabelsAtColumn36) {
    ApplicationRecord r = tigerDenApplication();
    store(r.bbsName, "THE\rTIGER\nDEN");
    // A file merely created with 0600 under this mask would end up as 0400, so the mode has to be
    // set explicitly.
    const mode_t old = ::umask(0277);  // a umask that would even take the owner's write bit
    const SaveResult result = writeApplicationFile(r, ApplicationKind::New, december21);
    ::umask(old);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(modeOf(result.fileName), 0600u);

    const std::string bytes = readFile(result.fileName);
    std::vector<std::string> lines;
    // Splits at CR LF pairs only; a lone CR or LF from the BBS name would stay inside a line and
    // be caught by the loop below.
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(joined(lines), bytes);  // nothing after the last CR LF
    for (const auto& l : lines) {
        EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
        // Index 35 counts from zero, so the colon stands in column 36.
        EXPECT_EQ(l.substr(35, 2), ": ") << l;
    }
    EXPECT_EQ(lines[2].substr(0, 13), "THE TIGER DEN");
}

TEST_F(ApplicationFileOnDisk, ASaveReplacesAnEarlierFile) {
    {
        // The inner block closes the stream, so the text is on disk before the save. The 2000 dots
        // make it longer than the new contents, so a tail left from the old file would be noticed.
        std::ofstream("T0001252.ZVN")
            << "an older application, longer than the new one would be" << std::string(2000, '.');
    }
    RemovalRecord r = tigerDenRemoval();
    ASSERT_TRUE(writeRemovalFile(r, december21).ok);
    store(r.currentHub, "1:1/1");
    const SaveResult again = writeRemovalFile(r, december21);
    ASSERT_TRUE(again.ok) << again.reason;
    EXPECT_EQ(readFile("T0001252.ZVN"), joined(removalFileLines(r, "12/21/93")));
    EXPECT_EQ(modeOf("T0001252.ZVN"), 0600u);
    EXPECT_EQ(entries(), std::set<std::string>{"T0001252.ZVN"});
}

TEST_F(ApplicationFileOnDisk, AFolderOfThatNameFailsTheSave) {
    // The name this application would get, so the save meets a folder where its file should go.
    // The file inside shows whether the folder was touched.
    fs::create_directory("T0001200.ZVN");
    { std::ofstream("T0001200.ZVN/inside") << "kept"; }
    const SaveResult result =
        writeApplicationFile(tigerDenApplication(), ApplicationKind::New, december21);
    EXPECT_FALSE(result.ok);
    // The name is filled in for a failed save too, and the reason is the system's own error text.
    EXPECT_EQ(result.fileName, "T0001200.ZVN");
    EXPECT_EQ(result.reason, "Is a directory");
    EXPECT_TRUE(fs::is_directory("T0001200.ZVN"));
    EXPECT_EQ(readFile("T0001200.ZVN/inside"), "kept");
    EXPECT_EQ(entries(), std::set<std::string>{"T0001200.ZVN"});
}

TEST_F(ApplicationFileOnDisk, AReadOnlyFileOfThatNameStays) {
    { std::ofstream("T0001252.ZVN") << "sent already"; }
    // Replaces all permission bits, giving 0440. Renaming a new file over this one would need
    // rights on the folder only, so the refusal must come from a look at the file itself.
    fs::permissions("T0001252.ZVN", fs::perms::owner_read | fs::perms::group_read);
    const RemovalRecord r = tigerDenRemoval();
    const SaveResult result = writeRemovalFile(r, december21);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.fileName, "T0001252.ZVN");
    EXPECT_EQ(result.reason, "Permission denied");
    EXPECT_EQ(readFile("T0001252.ZVN"), "sent already");
    EXPECT_EQ(modeOf("T0001252.ZVN"), 0440u);
    EXPECT_EQ(entries(), std::set<std::string>{"T0001252.ZVN"});

    // The failure leaves nothing behind that would stop a later save.
    fs::permissions("T0001252.ZVN", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(writeRemovalFile(r, december21).ok);
    EXPECT_EQ(readFile("T0001252.ZVN"), joined(removalFileLines(r, "12/21/93")));
}

// A folder the user may not add to: the file already there is written over
// in place, and without it the save fails with the folder's reason. Root
// writes into any folder, so the check runs as an ordinary user then.
TEST_F(ApplicationFileOnDisk, AFolderThatTakesNoNewFileStillLetsAnOwnFileBeReplaced) {
    constexpr uid_t nobody = 65534;
    // mkdtemp makes the folder for its owner alone, so as root it must be handed over before the
    // child, running as nobody, can use it and change its mode.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir_.c_str(), nobody, nobody), 0);
    }
    const RemovalRecord r = tigerDenRemoval();
    { std::ofstream("T0001252.ZVN") << "an earlier application" << std::string(500, '.'); }
    ASSERT_EQ(::chmod("T0001252.ZVN", 0600), 0);  // open to others, it would be refused
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown("T0001252.ZVN", nobody, nobody), 0);
    }

    // Dropping root can't be undone, so it happens in a child; the parent keeps its rights for the
    // checks and the cleanup.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. _exit
        // skips the parent's exit handlers and buffered output, which the child has inherited;
        // each exit code names the step that failed.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) _exit(10);
        // Without write permission on the folder no file can be added or renamed in it. The mode
        // is opened again before the results are judged, so that TearDown can delete the contents.
        if (::chmod(".", 0555) != 0) _exit(11);
        const SaveResult replaced = writeRemovalFile(r, december21);
        RemovalRecord other = r;
        // Another sysop and address give a name that is not in the folder yet, so this save would
        // have to create a file.
        store(other.sysopName, "JANE DOE");
        store(other.fidonetAddress, "2:1/2");
        const SaveResult fresh = writeRemovalFile(other, december21);
        ::chmod(".", 0755);
        if (!replaced.ok) _exit(12);
        if (fresh.ok || fresh.reason != "Permission denied") _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code below has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile("T0001252.ZVN"), joined(removalFileLines(r, "12/21/93")));
    EXPECT_EQ(modeOf("T0001252.ZVN"), 0600u);
    EXPECT_EQ(entries(), std::set<std::string>{"T0001252.ZVN"});
}

TEST_F(ApplicationFileOnDisk, AWriteFailingPartWayLeavesTheEarlierFile) {
    { std::ofstream("T0001252.ZVN") << "the earlier application"; }
    // A file size limit stands in for a full disk: the write stops after 100 bytes.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which would end the process by default. Ignored, it
    // lets the write fail with the error that is expected below.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit only; the untouched hard limit allows it to be raised again. The nine
    // lines need well over 300 bytes, so the write is sure to hit it.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult result = writeRemovalFile(tigerDenRemoval(), december21);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_NE(std::signal(SIGXFSZ, oldHandler), SIG_ERR);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "File too large");
    // The old text can survive only if the new one is first written somewhere else, and the
    // listing shows that the partial file is removed.
    EXPECT_EQ(readFile("T0001252.ZVN"), "the earlier application");
    EXPECT_EQ(entries(), std::set<std::string>{"T0001252.ZVN"});
}

TEST_F(ApplicationFileOnDisk, AnAccentedNameIsUtf8OnDiskAndTheContentsStayCodePage437) {
    RemovalRecord r = tigerDenRemoval();
    store(r.bbsName, capitalEAcute + "COLE");
    const SaveResult result = writeRemovalFile(r, december21);
    ASSERT_TRUE(result.ok) << result.reason;
    const std::string onDisk = capitalEAcuteUtf8 + "2401252.ZVN";
    EXPECT_EQ(result.fileName, onDisk);
    EXPECT_EQ(entries(), std::set<std::string>{onDisk});
    const std::string bytes = readFile(result.fileName);
    // In the contents the letter is the single byte 0x90, so 5 bytes of name and 30 blanks fill
    // the 35 columns; as two UTF-8 bytes it would not match.
    EXPECT_NE(bytes.find(capitalEAcute + "COLE" + std::string(30, ' ') + ": BBS NAME\r\n"),
              std::string::npos);
}
