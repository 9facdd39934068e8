#include "app/safe_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "system/ending_signals.h"
#include "system/file_descriptor.h"
#include "system/pending_file.h"
#include "system/signals_held.h"

namespace {

SaveStepHook stepHook = nullptr;

// Whether a test has the step fail; errno is then its error, as if the
// system had said it.
bool failedAt(SaveStep s, const std::string& path) {
    const int error = stepHook ? stepHook(s, path) : 0;
    if (error != 0) errno = error;
    return error != 0;
}

SaveResult failure(const std::string& name, int error) {
    return SaveResult{false, name, std::strerror(error)};
}

SaveResult refusal(const std::string& name, const char* reason) {
    return SaveResult{false, name, reason};
}

// The signals that end the program are held back while the temporary file
// comes into being or goes, so a handler always knows whether it is there.
// One that comes meanwhile acts as soon as they are let go.
class EndingSignalsHeld : public SignalsHeld {
  public:
    EndingSignalsHeld() : SignalsHeld(endingSignals()) {}
};

// An existing file of the name is replaced only when it is a writable file:
// the owner write bit decides even for root, for whom open() would succeed.
// A symbolic link is judged as itself: the rename replaces the link and
// leaves what it points to alone.
int targetError(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode)) return 0;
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

// Why a file may not be written over in place, or nullptr when it may. Only
// a regular file, so nothing blocks and no reader receives the bytes; with
// one link, so they go nowhere outside the folder; the user's own and open
// to no one else, since making it owner-only takes nothing from a reader who
// opened it before; one its owner may read, so that its old bytes can be put
// back if the save fails part way; and no larger than an application file
// could be, since those are held in memory meanwhile.
const char* inPlaceRefusal(const struct stat& st) {
    constexpr off_t largestOldFile = off_t{64} * 1024;  // an application file is under 2 KB
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (st.st_nlink != 1) return "has other links";
    if (st.st_uid != ::geteuid()) return "owned by another user";
    if (st.st_mode & (S_IRGRP | S_IROTH)) return "readable by others (make it 0600 first)";
    if (st.st_mode & (S_IRWXG | S_IRWXO)) return "open to others (make it 0600 first)";
    if ((st.st_mode & S_IRUSR) == 0) return "not readable by its owner (make it 0600 first)";
    if (st.st_size > largestOldFile) return "too large for an application file";
    return nullptr;
}

// The whole file, or false with errno set.
bool readAll(int fd, std::string& bytes) {
    bytes.clear();
    char buf[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
}

// Two saves of one file in place take turns, so the second reads the bytes
// the first wrote: if it fails, it puts those back, never the bytes from
// before the first, whose save said it had succeeded. One that keeps its
// turn for seconds (a program stopped part way) is not waited for. Where
// the file system has no such locks, a save goes on alone, as before.
int takeTurn(int fd) {
    for (int tries = 0; tries < 500; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EWOULDBLOCK && errno != EINTR) return 0;
        ::usleep(10000);
    }
    return EWOULDBLOCK;
}

// Takes the disk space the new bytes need before any old byte is written
// over, so a full disk refuses the save with the old file whole. A file
// system that cannot reserve space (ext2, NFS before 4.2) is written as it
// stands: the system call, not posix_fallocate, whose stand-in for those
// reads the file. One that keeps the part it could take (ext4) has grown
// the file by zeros, which the caller cuts off again.
int reserveRoom(int fd, std::size_t size) {
    if (size == 0) return 0;
    int error = 0;
    do {
        error = ::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0 ? 0 : errno;
    } while (error == EINTR);
    if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) return 0;
    return error;
}

// Puts the old file back after a failed write over it: its bytes, when any
// may have been written over, its length, and both on disk. Whether it is
// the old file again, byte for byte.
bool putBack(int fd, const std::string& name, const std::string& old, bool bytesTouched) {
    if (failedAt(SaveStep::puttingBack, name)) return false;
    if (bytesTouched && (::lseek(fd, 0, SEEK_SET) != 0 || !writeAll(fd, old))) return false;
    if (::ftruncate(fd, static_cast<off_t>(old.size())) != 0) {
        // A file already of the old length needs no cut.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(old.size())) return false;
    }
    return ::fsync(fd) == 0;
}

// A folder that takes no new file may still hold a file of the name (seen
// by lstat); folderError is the folder's reason for refusing a new one. The
// file is checked again on what was opened, in case it was swapped meanwhile.
// No temporary file is possible: the new bytes are written over the old ones
// and the file is then cut to their length. The old bytes are read first, so
// that a save that fails part way puts them back: the file is then the old
// one or the new one, and the result says which.
SaveResult overwriteInPlace(const std::string& name, const std::string& bytes,
                            const struct stat& seen, int folderError) {
    // A link is not written through: what stops the save is the folder.
    if (S_ISLNK(seen.st_mode)) return failure(name, folderError);
    if (const char* why = inPlaceRefusal(seen)) return refusal(name, why);
    // Bytes past the file-size limit would fail part way through the old ones.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        bytes.size() > limit.rlim_cur)
        return failure(name, EFBIG);

    FileDescriptor fd(
        ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return failure(name, errno == ELOOP ? folderError : errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failure(name, errno);
    if (const char* why = inPlaceRefusal(st)) return refusal(name, why);
    if (takeTurn(fd.get()) != 0)
        return refusal(name, "another save of it is under way (try again)");
    std::string old;
    if (!readAll(fd.get(), old)) return failure(name, errno);
    if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) return failure(name, errno);

    // From the first change to the file until it is whole on disk, the new
    // one or the old one again, no signal may end the program: not even a
    // crash signal sent by kill, which would leave the new bytes over a part
    // of the old ones. The steps call nothing but the system.
    bool written = false, damaged = false;
    int error = 0;
    {
        const SignalsHeld held(allSignals());
        error = reserveRoom(fd.get(), bytes.size());
        const bool bytesTouched = error == 0;
        written = error == 0 && !failedAt(SaveStep::overwriting, name) &&
                  writeAll(fd.get(), bytes) && !failedAt(SaveStep::cutting, name) &&
                  ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 &&
                  !failedAt(SaveStep::flushing, name) && ::fsync(fd.get()) == 0;
        if (!written) {
            if (error == 0) error = errno;
            damaged = !putBack(fd.get(), name, old, bytesTouched);
        }
    }
    // Once the new bytes are on disk the save has succeeded: a close that
    // fails then changes nothing that was written.
    if (written) return SaveResult{true, name, {}};
    // The reason reported stays the first failure's.
    SaveResult result = failure(name, error);
    result.damaged = damaged;
    return result;
}

}  // namespace

void setSaveStepHook(SaveStepHook hook) {
    stepHook = hook;
}

SaveResult saveFile(const std::string& name, const std::string& bytes) {
    if (int error = targetError(name)) return failure(name, error);

    // The temporary file is a hidden one beside the name.
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string prefix = (slash == std::string::npos ? "" : folder) + "." + base + ".";

    std::string temp;
    FileDescriptor fd;
    int error = 0;
    {
        EndingSignalsHeld held;
        fd.reset(createPendingFile(prefix, temp));
        if (!fd.valid() || failedAt(SaveStep::created, temp)) error = errno;
    }
    if (!fd.valid()) {
        struct stat st {};
        if (error == EACCES && ::lstat(name.c_str(), &st) == 0)
            return overwriteInPlace(name, bytes, st, error);
        return failure(name, error);
    }

    // 0600 whatever the umask: the file holds the system password.
    const bool written = error == 0 && ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 &&
                         writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    if (error == 0 && !written) error = errno;
    if (const int closeError = fd.close(); closeError != 0 && error == 0) error = closeError;
    if (error == 0 && failedAt(SaveStep::written, temp)) error = errno;
    {
        EndingSignalsHeld held;
        if (error == 0 && ::rename(temp.c_str(), name.c_str()) != 0) error = errno;
        if (error != 0) ::unlink(temp.c_str());
        releasePendingFile();
    }
    if (error != 0) return failure(name, error);

    // Make the rename itself durable; the file is complete either way.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
    return SaveResult{true, name, {}};
}
