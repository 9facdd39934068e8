#include "system/pending_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

char pendingPath[4096];
volatile sig_atomic_t pending = 0;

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
