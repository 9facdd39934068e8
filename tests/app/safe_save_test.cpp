#include "app/safe_save.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/terminal_signals.h"
#include "system/ending_signals.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;
const std::string name = "00000000.ZVN";
const std::string newBytes = "NEW\r\n";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct stat statOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

bool root() {
    return ::geteuid() == 0;
}

// Root writes into any folder and may write any file, so the saves run as an
// ordinary user: nobody under root, else the user running the tests.
uid_t user() {
    return root() ? nobody : ::geteuid();
}
gid_t group() {
    return root() ? nobody : ::getegid();
}

// A file of the user's with the given contents and mode.
void usersFile(const fs::path& path, const std::string& bytes, mode_t mode) {
    writeFile(path, bytes);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_EQ(::chown(path.c_str(), user(), group()), 0);
}

void dropToUser() {
    if (!root()) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) _exit(90);
}

// A base folder holding `d`, the folder of the save, and `outside`, a file
// a link in `d` may point to. Both folders are the user's.
class SafeSave : public ::testing::Test {
  protected:
    void SetUp() override { makeFolders(); }
    void TearDown() override { removeFolders(); }
    // New folders for the next case of a table, as a test of its own would have.
    void freshFolders() {
        removeFolders();
        makeFolders();
    }
    void makeFolders() {
        std::string pattern = (fs::temp_directory_path() / "brelta-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        dir_ = base_ / "d";
        fs::create_directory(dir_);
        ASSERT_EQ(::chmod(base_.c_str(), 0755), 0);
        ASSERT_EQ(::chown(base_.c_str(), user(), group()), 0);
        ASSERT_EQ(::chown(dir_.c_str(), user(), group()), 0);
    }
    void removeFolders() {
        ::chmod(dir_.c_str(), 0755);
        fs::remove_all(base_);
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }
    // Saves `name` in `d` as the user, with `d` made read-only for the save
    // unless writable is set. The child is stopped after 20 s, so a save that
    // blocks fails the test instead of hanging it. `prepare` runs in the
    // child, as the user, just before the save.
    SaveResult saveAsUser(bool writable, void (*prepare)() = nullptr,
                          const std::string& bytes = newBytes) const {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            ::alarm(20);
            dropToUser();
            if (::chdir(dir_.c_str()) != 0) _exit(91);
            if (!writable && ::chmod(".", 0555) != 0) _exit(92);
            if (prepare) prepare();
            const SaveResult r = saveFile(name, bytes);
            if (!writable) ::chmod(".", 0755);
            const std::string report = std::string(r.ok ? "1" : "0") + (r.damaged ? "1" : "0") +
                                       r.fileName + "\n" + r.reason;
            if (::write(out[1], report.data(), report.size()) < 0) _exit(93);
            _exit(0);
        }
        ::close(out[1]);
        std::string report;
        char buf[256];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            report.append(buf, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        const std::size_t eol = report.find('\n');
        if (report.size() < 2 || eol == std::string::npos)
            return SaveResult{false, "", "no report"};
        return SaveResult{report[0] == '1', report.substr(2, eol - 2), report.substr(eol + 1),
                          report[1] == '1'};
    }

    fs::path base_, dir_;
};

// What stands under the name, and what the save as an ordinary user must do
// with it. The cases the folder decides run in one that takes no new file
// unless `writable` is set.
struct Case {
    const char* what;
    bool writable;
    bool needsRoot;
    std::function<void(const fs::path& target, const fs::path& outside)> build;
    bool ok;
    const char* reason;
    std::function<void(const fs::path& target, const fs::path& outside)> check;
    // A reader holds the FIFO open, and never reads: a writer would not block.
    bool fifoReader = false;
};

TEST_F(SafeSave, WhatStandsUnderTheNameDecidesTheSave) {
    auto fifo = [](const fs::path& t, const fs::path&) {
        ASSERT_EQ(::mkfifo(t.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(t.c_str(), 0666), 0);
    };
    auto oldOutside = [](const fs::path&, const fs::path& o) { usersFile(o, "OLD", 0644); };
    auto outsideKept = [](const fs::path&, const fs::path& o) {
        EXPECT_EQ(readFile(o), "OLD");
        EXPECT_EQ(statOf(o).st_nlink, 1u);
    };
    auto replaced = [](const fs::path& t, const fs::path&) {
        EXPECT_TRUE(S_ISREG(statOf(t).st_mode));
        EXPECT_EQ(statOf(t).st_mode & 07777, 0600u);
        EXPECT_EQ(statOf(t).st_nlink, 1u);
        EXPECT_EQ(readFile(t), newBytes);
    };
    const Case cases[] = {
        {"a FIFO", false, false, fifo, false, "not a regular file",
         [](const fs::path& t, const fs::path&) { EXPECT_TRUE(S_ISFIFO(statOf(t).st_mode)); }},
        {"a FIFO with a reader", false, false, fifo, false, "not a regular file",
         [](const fs::path& t, const fs::path&) { EXPECT_TRUE(S_ISFIFO(statOf(t).st_mode)); },
         true},
        {"a socket", false, false,
         [](const fs::path& t, const fs::path&) {
             int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(s, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             ASSERT_LT(t.string().size(), sizeof addr.sun_path);
             t.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(s);
             ASSERT_EQ(::chmod(t.c_str(), 0666), 0);
         },
         false, "not a regular file",
         [](const fs::path& t, const fs::path&) { EXPECT_TRUE(S_ISSOCK(statOf(t).st_mode)); }},
        {"another user's file open to all", false, true,
         [](const fs::path& t, const fs::path&) {
             writeFile(t, "OLD");
             ASSERT_EQ(::chmod(t.c_str(), 0666), 0);  // owned by root
         },
         false, "owned by another user",
         [](const fs::path& t, const fs::path&) {
             EXPECT_EQ(readFile(t), "OLD");
             EXPECT_EQ(statOf(t).st_mode & 07777, 0666u);
         }},
        {"a hard link to a file outside", false, false,
         [&](const fs::path& t, const fs::path& o) {
             usersFile(o, "OLD", 0644);
             fs::create_hard_link(o, t);
         },
         false, "has other links",
         [](const fs::path&, const fs::path& o) { EXPECT_EQ(readFile(o), "OLD"); }},
        {"a symbolic link to a file outside", false, false,
         [&](const fs::path& t, const fs::path& o) {
             oldOutside(t, o);
             fs::create_symlink(o, t);
         },
         false, "Permission denied",
         [&](const fs::path& t, const fs::path& o) {
             EXPECT_TRUE(fs::is_symlink(t));
             outsideKept(t, o);
         }},
        {"a read-only file", false, false,
         [](const fs::path& t, const fs::path&) { usersFile(t, "OLD", 0444); }, false,
         "Permission denied",
         [](const fs::path& t, const fs::path&) { EXPECT_EQ(readFile(t), "OLD"); }},
        {"a folder", false, false,
         [](const fs::path& t, const fs::path&) { fs::create_directory(t); }, false,
         "Is a directory",
         [](const fs::path& t, const fs::path&) { EXPECT_TRUE(fs::is_directory(t)); }},
        {"nothing", false, false, [](const fs::path&, const fs::path&) {}, false,
         "Permission denied",
         [](const fs::path& t, const fs::path&) {
             EXPECT_FALSE(fs::exists(fs::symlink_status(t)));
         }},
        {"the user's own file, owner-only", false, false,
         [](const fs::path& t, const fs::path&) { usersFile(t, std::string(500, '.'), 0600); },
         true, "", replaced},
        // A reader may have opened it while it was open: making it 0600 would
        // not close that reader's descriptor.
        {"the user's own file, readable by all", false, false,
         [](const fs::path& t, const fs::path&) { usersFile(t, "OLD", 0644); }, false,
         "readable by others (make it 0600 first)",
         [](const fs::path& t, const fs::path&) {
             EXPECT_EQ(readFile(t), "OLD");
             EXPECT_EQ(statOf(t).st_mode & 07777, 0644u);
         }},
        {"the user's own file, writable by the group", false, false,
         [](const fs::path& t, const fs::path&) { usersFile(t, "OLD", 0620); }, false,
         "open to others (make it 0600 first)",
         [](const fs::path& t, const fs::path&) { EXPECT_EQ(readFile(t), "OLD"); }},
        // Its old bytes are read first, to be put back if the save fails part way.
        {"the user's own file, write-only", false, false,
         [](const fs::path& t, const fs::path&) { usersFile(t, "OLD", 0200); }, false,
         "not readable by its owner (make it 0600 first)",
         [](const fs::path& t, const fs::path&) {
             EXPECT_EQ(statOf(t).st_mode & 07777, 0200u);
             EXPECT_EQ(statOf(t).st_size, 3);
         }},
        {"the user's own file, larger than any application file", false, false,
         [](const fs::path& t, const fs::path&) { usersFile(t, std::string(70000, 'o'), 0600); },
         false, "too large for an application file",
         [](const fs::path& t, const fs::path&) { EXPECT_EQ(statOf(t).st_size, 70000); }},
        {"a hard link, in a writable folder", true, false,
         [&](const fs::path& t, const fs::path& o) {
             usersFile(o, "OLD", 0644);
             fs::create_hard_link(o, t);
         },
         true, "",
         [&](const fs::path& t, const fs::path& o) {
             replaced(t, o);
             outsideKept(t, o);
         }},
        {"a FIFO, in a writable folder", true, false, fifo, true, "", replaced},
        // The rename replaces the link and leaves what it points to alone.
        {"a symbolic link to a read-only file, in a writable folder", true, false,
         [&](const fs::path& t, const fs::path& o) {
             usersFile(o, "OLD", 0444);
             fs::create_symlink(o, t);
         },
         true, "",
         [&](const fs::path& t, const fs::path& o) {
             replaced(t, o);
             outsideKept(t, o);
             EXPECT_EQ(statOf(o).st_mode & 07777, 0444u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root()) {
            std::printf("skipped \"%s\": only root can build it\n", c.what);
            continue;
        }
        freshFolders();
        const fs::path target = dir_ / name, outside = base_ / "outside";
        c.build(target, outside);
        const int reader = c.fifoReader ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        if (c.fifoReader) {
            ASSERT_GE(reader, 0);
        }
        const SaveResult r = saveAsUser(c.writable);
        if (reader >= 0) {
            char buf[16];
            EXPECT_EQ(::read(reader, buf, sizeof buf), 0) << "the reader received bytes";
            ::close(reader);
        }
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.fileName, name);
        EXPECT_EQ(r.reason, c.reason);
        c.check(target, outside);
        // No temporary file left beside it.
        std::set<std::string> expected;
        if (fs::exists(fs::symlink_status(target))) expected.insert(name);
        EXPECT_EQ(entries(), expected);
    }
}

// A file-size limit is a failed save, as a full disk is, whichever way the
// file would be written: the old file stays whole and no temporary file is
// left. The program is not ended by SIGXFSZ.
TEST_F(SafeSave, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
    const fs::path target = dir_ / name;
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "a temporary file" : "in place");
        usersFile(target, "OLD", 0600);
        const SaveResult r = saveAsUser(writable, [] {
            installSignalHandlers();
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, "File too large");
        EXPECT_EQ(readFile(target), "OLD");
        EXPECT_EQ(entries(), std::set<std::string>{name});
    }
}

// The seam: the save stops here, its temporary file written, until the
// parent has sent its signal. A signal whose handler returns lets it go on.
int heldPipe = -1;
int holdTheSave(SaveStep step, const std::string&) {
    if (step != SaveStep::written) return 0;
    const sigset_t ending = endingSignals();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    [[maybe_unused]] ssize_t n = ::write(heldPipe, "h", 1);
    ::sigsuspend(&before);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return 0;
}

// A signal that ends the program during the save leaves no temporary file
// and the old file whole: the ones it handles and every other whose default
// ends a process. SIGHUP and SIGTERM at first only mark the link as lost,
// and so does a SIGHUP after that (a hang-up comes more than once): the save
// then goes on to the end. A SIGTERM after the loss ends the draft's save.
TEST_F(SafeSave, ASignalDuringTheSaveEitherEndsItWithNoTemporaryFileOrLetsItFinish) {
    const fs::path target = dir_ / name;
    struct Sent {
        int before;  // raised before the save, 0: none
        int during;  // sent while the save is held
        bool fatal;
    };
    const Sent cases[] = {
        {0, SIGINT, true},
        {0, SIGQUIT, true},
        {SIGHUP, SIGTERM, true},
        {SIGTERM, SIGTERM, true},
        {0, SIGTERM, false},
        {0, SIGHUP, false},
        {SIGHUP, SIGHUP, false},
        {SIGTERM, SIGHUP, false},
        // The program does nothing with these, but they end it all the same.
        {0, SIGUSR1, true},
        {0, SIGUSR2, true},
        {0, SIGALRM, true},
        {0, SIGVTALRM, true},
        {0, SIGPROF, true},
        {0, SIGXCPU, true},
        {0, SIGPIPE, true},
        {0, SIGSYS, true},
        {0, SIGRTMIN + 1, true},
    };
    for (const Sent& c : cases) {
        SCOPED_TRACE(std::string(c.before ? strsignal(c.before) : "-") + ", then " +
                     strsignal(c.during));
        usersFile(target, "OLD", 0600);
        int held[2];
        ASSERT_EQ(::pipe(held), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(held[0]);
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would leave a core in the folder
            ::alarm(30);
            if (::chdir(dir_.c_str()) != 0) _exit(91);
            // Whatever the tests were started with.
            if (std::signal(c.during, SIG_DFL) == SIG_ERR) _exit(91);
            installSignalHandlers();
            if (c.before && std::raise(c.before) != 0) _exit(91);
            heldPipe = held[1];
            setSaveStepHook(holdTheSave);
            _exit(saveFile(name, newBytes).ok ? 0 : 92);
        }
        ::close(held[1]);
        pollfd fd{held[0], POLLIN, 0};
        ASSERT_EQ(::poll(&fd, 1, 30000), 1) << "the save never reached the rename";
        char ch;
        ASSERT_EQ(::read(held[0], &ch, 1), 1);
        ::close(held[0]);
        EXPECT_EQ(entries().size(), 2u) << "no temporary file while the save was held";

        ASSERT_EQ(::kill(child, c.during), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.fatal)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.during) << "status " << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(entries(), std::set<std::string>{name});
        EXPECT_EQ(readFile(target), c.fatal ? "OLD" : newBytes);
    }
}

// The save waits at awaitedStep until the parent's signal is pending, or
// has ended it: one held back there acts once the step is done with, one
// that is not acts at once.
int awaited = 0;
SaveStep awaitedStep = SaveStep::overwriting;
int awaitTheSignal(SaveStep step, const std::string&) {
    if (step != awaitedStep) return 0;
    [[maybe_unused]] ssize_t n = ::write(heldPipe, "h", 1);
    for (int i = 0; i < 3000; ++i) {  // 30 s at most
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        if (sigismember(&pending, awaited)) return 0;
        ::usleep(10000);
    }
    _exit(94);
}

// Runs the save in a child that waits at `at` for the signal, sends it and
// waits for the child's end. The save is in place unless writable is set.
void signalAt(SaveStep at, int signo, bool writable, const fs::path& dir, int& status) {
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(held[0]);
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);  // a crash signal would leave a core in the folder
        ::alarm(30);
        dropToUser();
        if (::chdir(dir.c_str()) != 0 || (!writable && ::chmod(".", 0555) != 0)) _exit(91);
        // A sanitizer's handler, or whatever the tests were started with.
        if (std::signal(signo, SIG_DFL) == SIG_ERR) _exit(91);
        installSignalHandlers();
        heldPipe = held[1];
        awaited = signo;
        awaitedStep = at;
        setSaveStepHook(awaitTheSignal);
        _exit(saveFile(name, newBytes).ok ? 0 : 92);
    }
    ::close(held[1]);
    pollfd fd{held[0], POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 30000), 1) << "the save never reached the step";
    char ch;
    ASSERT_EQ(::read(held[0], &ch, 1), 1);
    ::close(held[0]);
    ASSERT_EQ(::kill(child, signo), 0);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

// The temporary file's name is held before the file exists, so a signal
// that comes as it is created removes it: a crash signal, which is never
// held back, as well as one that is.
TEST_F(SafeSave, ASignalAsTheTemporaryFileIsCreatedLeavesNoneOfIt) {
    const fs::path target = dir_ / name;
    for (const int signo : {SIGSYS, SIGABRT, SIGSEGV, SIGBUS, SIGINT}) {
        SCOPED_TRACE(strsignal(signo));
        usersFile(target, "OLD", 0600);
        int status = 0;
        signalAt(SaveStep::created, signo, true, dir_, status);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << "status " << status;
        EXPECT_EQ(entries(), std::set<std::string>{name});
        EXPECT_EQ(readFile(target), "OLD");
    }
}

// A folder that takes no new file: the user's own file is written over in
// place. A signal that comes between the first byte and the last acts once the
// new file is whole on disk: a fatal one ends the program then, by that
// signal, and so does a crash signal sent by kill; a lost link lets the save
// finish as before.
TEST_F(SafeSave, ASignalWhileAFileIsWrittenOverInPlaceWaitsUntilItIsWhole) {
    const fs::path target = dir_ / name;
    struct Held {
        int signo;
        bool fatal;
    };
    for (const Held c : {Held{SIGINT, true}, Held{SIGUSR1, true}, Held{SIGTERM, false},
                         Held{SIGABRT, true}, Held{SIGSEGV, true}, Held{SIGSYS, true}}) {
        SCOPED_TRACE(strsignal(c.signo));
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
        usersFile(target, "OLD", 0600);
        int status = 0;
        signalAt(SaveStep::overwriting, c.signo, false, dir_, status);
        if (c.fatal)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signo) << "status " << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(readFile(target), newBytes);
        EXPECT_EQ(statOf(target).st_mode & 07777, 0600u);
        EXPECT_EQ(entries(), std::set<std::string>{name});
    }
}

// A small disk of its own mounted on dir as the user's folder, by a shell
// command (the test needs no file-system code of its own); false when it
// cannot be (no loop device, no mkfs).
bool mountSmallDisk(const std::string& command, const fs::path& dir) {
    const std::string owner = std::to_string(user()) + ":" + std::to_string(group());
    const std::string all = "(" + command + ") > /dev/null 2>&1 && chown " + owner + " " +
                            dir.string() + " && chmod 0755 " + dir.string();
    if (std::system(all.c_str()) != 0) {
        ::umount(dir.c_str());
        return false;
    }
    fs::remove_all(dir / "lost+found");
    return true;
}

// A 1 MB image made by mkfs, with 1 KB blocks and none kept for root (so
// the user meets a full disk as root does), mounted on dir.
std::string imageMount(const char* mkfs, const fs::path& image, const fs::path& dir) {
    return "truncate -s 1M " + image.string() + " && " + mkfs + " -q -F -m 0 -b 1024 " +
           image.string() + " && mount -o loop " + image.string() + " " + dir.string();
}

struct Unmount {
    const fs::path dir;  // empty: nothing mounted
    ~Unmount() {
        if (!dir.empty()) ::umount(dir.c_str());
    }
};

// A folder that takes no new file, on a disk with no room left: the save of
// a file larger than the old one is refused before any old byte goes, and
// the old file keeps its length. ext4 keeps the part of a reservation it
// could make, growing the file by zeros; tmpfs gives it all back.
TEST_F(SafeSave, AFullDiskRefusesAnInPlaceSaveAndKeepsTheOldFile) {
    if (!root()) GTEST_SKIP() << "a small file system of its own needs root";
    const struct {
        const char* what;
        std::string mount;
    } disks[] = {
        {"tmpfs", "mount -t tmpfs -o size=64k tmpfs " + dir_.string()},
        {"an ext4 image", imageMount("mkfs.ext4", base_ / "disk.img", dir_)},
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.what);
        if (!mountSmallDisk(disk.mount, dir_)) {
            std::printf("skipped \"%s\": cannot mount it\n", disk.what);
            continue;
        }
        const Unmount unmount{dir_};

        const fs::path target = dir_ / name;
        const std::string old(3000, 'o');
        usersFile(target, old, 0600);
        {  // the rest of the disk taken by root, then a few blocks given back
            std::ofstream filler(dir_ / "filler", std::ios::binary);
            std::ofstream spare(dir_ / "spare", std::ios::binary);
            const std::string block(4096, 'f');
            const auto blockSize = static_cast<std::streamsize>(block.size());
            spare.write(block.data(), blockSize);
            spare.flush();
            for (int i = 0; i < 1024 && filler.write(block.data(), blockSize); ++i) filler.flush();
        }
        ::sync();
        fs::remove(dir_ / "spare");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);
            dropToUser();
            if (::chdir(dir_.c_str()) != 0 || ::chmod(".", 0555) != 0) _exit(91);
            const SaveResult r = saveFile(name, std::string(20000, 'n'));
            _exit(!r.ok && r.reason == std::strerror(ENOSPC) ? 0 : 92);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(readFile(target), old);
        EXPECT_EQ((std::set<std::string>{name, "filler"}), entries());
    }
}

// The error each step of a save in place fails with, 0: none.
int failWith[static_cast<int>(SaveStep::puttingBack) + 1] = {};
int failTheSteps(SaveStep step, const std::string&) {
    return failWith[static_cast<int>(step)];
}

// A save in place that fails after the file was first changed (room taken,
// new bytes written, the file cut) puts the old bytes back and cuts the file
// to the old length: it is then byte for byte the old file, and the failure
// says "Cannot save". Only when even that fails is the file called damaged.
// On the test's folder, and on the disks of the full-disk test.
TEST_F(SafeSave, AFailedSaveInPlacePutsTheOldFileBack) {
    const std::string shorter(11, 'o'), longer(1155, 'o'), bytes(1098, 'n');
    struct Failing {
        const char* what;
        const std::string& old;
        std::vector<std::pair<SaveStep, int>> fails;
        int error;
        bool damaged;
    };
    const Failing cases[] = {
        {"the write fails", shorter, {{SaveStep::overwriting, EIO}}, EIO, false},
        {"the write finds no room", shorter, {{SaveStep::overwriting, ENOSPC}}, ENOSPC, false},
        {"the cut of a longer file fails", longer, {{SaveStep::cutting, EIO}}, EIO, false},
        {"the flush after a whole write fails", shorter, {{SaveStep::flushing, EIO}}, EIO, false},
        {"the flush over a longer file fails", longer, {{SaveStep::flushing, EIO}}, EIO, false},
        {"putting the old bytes back fails too",
         longer,
         {{SaveStep::cutting, EIO}, {SaveStep::puttingBack, EIO}},
         EIO,
         true},
    };
    const struct {
        const char* what;
        std::string mount;  // empty: the test's own folder
    } disks[] = {
        {"the test's folder", ""},
        {"tmpfs", "mount -t tmpfs -o size=64k tmpfs " + dir_.string()},
        {"an ext4 image", imageMount("mkfs.ext4", base_ / "disk.img", dir_)},
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.what);
        if (!disk.mount.empty() && (!root() || !mountSmallDisk(disk.mount, dir_))) {
            std::printf("skipped \"%s\": cannot mount it (needs root and loop devices)\n",
                        disk.what);
            continue;
        }
        const Unmount unmount{disk.mount.empty() ? fs::path() : dir_};
        const fs::path target = dir_ / name;
        for (const Failing& c : cases) {
            SCOPED_TRACE(c.what);
            usersFile(target, c.old, 0600);
            for (int& e : failWith) e = 0;
            for (const auto& [step, error] : c.fails) failWith[static_cast<int>(step)] = error;
            const SaveResult r = saveAsUser(
                false, [] { setSaveStepHook(failTheSteps); }, bytes);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.reason, std::strerror(c.error));
            EXPECT_EQ(r.damaged, c.damaged);
            if (!c.damaged) {
                EXPECT_EQ(fs::file_size(target), c.old.size());
                EXPECT_TRUE(readFile(target) == c.old) << "not the old bytes";
            }
            EXPECT_EQ(statOf(target).st_mode & 07777, 0600u);
            EXPECT_EQ(entries(), std::set<std::string>{name});
        }
        fs::remove(target);
    }
}

// The first save waits, its old bytes read and room taken, until the go
// pipe has a byte; then its write fails (it cuts nothing).
int goPipe = -1;
int waitThenFail(SaveStep step, const std::string&) {
    if (step == SaveStep::cutting) return EIO;
    if (step != SaveStep::overwriting) return 0;
    char c = 'h';
    if (::write(heldPipe, &c, 1) != 1 || ::read(goPipe, &c, 1) != 1) _exit(95);
    return 0;
}

// Two saves of one file in place take turns. One that read the old bytes
// and fails later puts those back; were a second save let in meanwhile,
// its new file, reported saved, would be undone by that.
TEST_F(SafeSave, TwoSavesInPlaceOfOneFileTakeTurns) {
    const fs::path target = dir_ / name;
    usersFile(target, "OLD", 0600);
    const std::string second(1098, 's');
    const auto saver = [&](bool failing, int held, int go) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        ::alarm(20);
        dropToUser();
        if (::chdir(dir_.c_str()) != 0 || ::chmod(".", 0555) != 0) _exit(91);
        heldPipe = held;
        goPipe = go;
        if (failing) setSaveStepHook(waitThenFail);
        const SaveResult r = saveFile(name, failing ? newBytes : second);
        _exit(r.ok ? 0 : r.damaged ? 93 : 92);
    };
    int held[2], go[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t first = saver(true, held[1], go[0]);
    ASSERT_GT(first, 0);
    pollfd fd{held[0], POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 30000), 1) << "the first save never began";
    const pid_t next = saver(false, -1, -1);
    ASSERT_GT(next, 0);
    ::usleep(300000);  // time enough for the second to be through, were it let in
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int firstStatus = 0, nextStatus = 0;
    ASSERT_EQ(::waitpid(first, &firstStatus, 0), first);
    ASSERT_EQ(::waitpid(next, &nextStatus, 0), next);
    for (const int end : {held[0], held[1], go[0], go[1]}) ::close(end);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 92) << firstStatus;
    EXPECT_TRUE(WIFEXITED(nextStatus) && WEXITSTATUS(nextStatus) == 0) << nextStatus;
    EXPECT_TRUE(readFile(target) == second) << "not the second save's file";
    EXPECT_EQ(entries(), std::set<std::string>{name});
}

// A file system that cannot reserve room (ext2, whose files have no
// extents; NFS before 4.2) is written over as it stands, even when the old
// file is the longer one.
TEST_F(SafeSave, WhereNoRoomCanBeReservedAnInPlaceSaveStillWritesTheFile) {
    if (!root()) GTEST_SKIP() << "a small file system of its own needs root";
    if (!mountSmallDisk(imageMount("mkfs.ext2", base_ / "disk.img", dir_), dir_))
        GTEST_SKIP() << "cannot mount an ext2 image";
    const Unmount unmount{dir_};
    const fs::path target = dir_ / name;
    usersFile(target, std::string(3000, 'o'), 0600);
    const SaveResult r = saveAsUser(false);
    EXPECT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(readFile(target), newBytes);
    EXPECT_EQ(entries(), std::set<std::string>{name});
}

TEST_F(SafeSave, ANameInAnotherFolderGetsItsTemporaryFileThere) {
    ASSERT_EQ(::chdir(base_.c_str()), 0);
    const SaveResult r = saveFile("d/" + name, newBytes);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(readFile(dir_ / name), newBytes);
    EXPECT_EQ(statOf(dir_ / name).st_mode & 07777, 0600u);
    EXPECT_EQ(entries(), std::set<std::string>{name});
}

}  // namespace
