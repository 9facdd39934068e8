#include "app/nodelist_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/application_file_reader.h"
#include "app/nodelist_line.h"

namespace {

// The nodelist's own line end (FTS-5000 section 5), whatever the system's.
bool writeNodelistLine(std::string_view line) {
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
           std::fputs("\r\n", stdout) != EOF;
}

int cannotWrite() {
    (void)std::fprintf(stderr, "brelta: cannot write the nodelist lines: %s\n",
                       std::strerror(errno));
    return 2;
}

}  // namespace

int runNodelist(const std::vector<std::string>& files) {
    bool allListed = true;
    for (const std::string& file : files) {
        const ReadResult read = readNamedApplicationFile(file);
        const NodelistResult result = nodelistEntryOf(file, read);
        // A problem is a message: it goes out as best it can, and the exit
        // status tells it anyway.
        for (const std::string& problem : result.problems)
            (void)std::fprintf(stderr, "%s\n", problem.c_str());
        if (!result.entry) {
            allListed = false;
            continue;
        }
        if (!writeNodelistLine(result.comment)) return cannotWrite();
        const std::string data = dataLine(*result.entry);
        if (!data.empty() && !writeNodelistLine(data)) return cannotWrite();
    }
    if (std::fflush(stdout) != 0) return cannotWrite();
    return allListed ? 0 : 1;
}
