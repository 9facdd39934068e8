#include "system/pending_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "system/signals_held.h"

namespace {

char pendingPath[4096];
volatile sig_atomic_t pending = 0;

// Six letters or digits, as mkstemp's: from the kernel's random bytes, or
// from the clock and the process when it has none to give.
std::string randomLetters() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        static std::uint64_t mix = 0;
        mix = mix * 6364136223846793005u + static_cast<std::uint64_t>(now.tv_nsec) +
              static_cast<std::uint64_t>(::getpid()) * 1442695040888963407u;
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(mix >> (8 * i));
    }
    std::string out;
    for (const unsigned char b : bytes) out += letters[b % (sizeof letters - 1)];
    return out;
}

}  // namespace

bool holdPendingFile(const char* path) {
    pending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::size_t n = std::strlen(path);
    if (n >= sizeof pendingPath) return false;
    std::memcpy(pendingPath, path, n + 1);
    // The path is whole before a handler can see the flag.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pending = 1;
    return true;
}

void releasePendingFile() {
    pending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void removePendingFile() {
    if (!pending) return;
    pending = 0;
    const int saved = errno;
    ::unlink(pendingPath);
    errno = saved;
}

int createPendingFile(const std::string& prefix, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = prefix + randomLetters();
        int fd = -1;
        int error = 0;
        {
            // Every signal: one sent meanwhile (even a crash signal sent by kill)
            // acts once the file and the held name agree again.
            const SignalsHeld held(allSignals());
            if (!holdPendingFile(path.c_str())) {
                errno = ENAMETOOLONG;
                return -1;
            }
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
            if (fd < 0) {
                error = errno;
                releasePendingFile();
            }
        }
        if (fd >= 0) return fd;
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}
