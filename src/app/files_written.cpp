/*
 * Prints the written files in order, stopping at the first failure.
 */
#include "app/files_written.h"

#include <cerrno>

std::string wroteLine(const WrittenFile& file) {
    return "Wrote " + file.name + " (" + kindName(file.kind) + ")";
}

int printFilesWritten(std::FILE* out, const FilesWritten& written) {
    // A stream may fail without saying why.
    auto failure = [] { return errno != 0 ? errno : EIO; };
    // Cleared so that an older error is not reported as this one's; a failure that sets none gives
    // EIO.
    errno = 0;
    for (const WrittenFile& file : written.files()) {
        if (std::fputs((wroteLine(file) + "\n").c_str(), out) == EOF) return failure();
    }
    // Buffered lines may only go out here, so a full disk can first show now.
    if (std::fflush(out) != 0) return failure();
    return 0;
}
