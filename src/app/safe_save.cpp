#include "app/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "screen/pending_file.h"
#include "screen/terminal_signals.h"

namespace {

BeforeRenameHook beforeRename = nullptr;

SaveResult failure(const std::string& name, int error) {
    return SaveResult{false, name, std::strerror(error)};
}

SaveResult refusal(const std::string& name, const char* reason) {
    return SaveResult{false, name, reason};
}

// The signals that end the program are held back while the temporary file
// comes into being or goes, so a handler always knows whether it is there.
class FatalSignalsHeld {
  public:
    FatalSignalsHeld() {
        const sigset_t set = endingSignals();
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~FatalSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    FatalSignalsHeld(const FatalSignalsHeld&) = delete;
    FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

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

// Why a file may not be written over in place, or nullptr when it may. Only
// a regular file, so nothing blocks and no reader receives the bytes; with
// one link, so they go nowhere outside the folder; the user's own, so it can
// be made owner-only.
const char* inPlaceRefusal(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (st.st_nlink != 1) return "has other links";
    if (st.st_uid != ::geteuid()) return "owned by another user";
    return nullptr;
}

// A folder that takes no new file may still hold a file of the name (seen
// by lstat); folderError is the folder's reason for refusing a new one. The
// file is checked again on what was opened, in case it was swapped meanwhile,
// and nothing is cut before it is owner-only. No temporary file is possible,
// so a failure part way leaves it cut short; the save reports the failure.
SaveResult overwriteInPlace(const std::string& name, const std::string& bytes,
                            const struct stat& seen, int folderError) {
    // A link is not written through: what stops the save is the folder.
    if (S_ISLNK(seen.st_mode)) return failure(name, folderError);
    if (const char* why = inPlaceRefusal(seen)) return refusal(name, why);

    int fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure(name, errno == ELOOP ? folderError : errno);
    struct stat st {};
    const char* why = nullptr;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else
        why = inPlaceRefusal(st);
    if (!why && error == 0) {
        const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::ftruncate(fd, 0) == 0 &&
                             writeAll(fd, bytes) && ::fsync(fd) == 0;
        if (!written) error = errno;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (why) return refusal(name, why);
    if (error != 0) return failure(name, error);
    return SaveResult{true, name, {}};
}

}  // namespace

void setBeforeRenameHook(BeforeRenameHook hook) {
    beforeRename = hook;
}

SaveResult saveFile(const std::string& name, const std::string& bytes) {
    if (int error = targetError(name)) return failure(name, error);

    // The temporary file is a hidden one beside the name.
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? "" : folder) + "." + base + ".XXXXXX";

    int fd = -1;
    int error = 0;
    {
        FatalSignalsHeld held;
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
        } else if (!holdPendingFile(temp.c_str())) {
            ::close(fd);
            ::unlink(temp.c_str());
            return failure(name, ENAMETOOLONG);
        }
    }
    if (fd < 0) {
        struct stat st {};
        if (error == EACCES && ::lstat(name.c_str(), &st) == 0)
            return overwriteInPlace(name, bytes, st, error);
        return failure(name, error);
    }

    // 0600 whatever the umask: the file holds the system password.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && beforeRename) beforeRename(temp);
    {
        FatalSignalsHeld held;
        if (error == 0 && ::rename(temp.c_str(), name.c_str()) != 0) error = errno;
        if (error != 0) ::unlink(temp.c_str());
        releasePendingFile();
    }
    if (error != 0) return failure(name, error);

    // Make the rename itself durable; the file is complete either way.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return SaveResult{true, name, {}};
}
