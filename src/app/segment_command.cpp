/*
 * Runs a segment edit from the command line: it makes sure standard output is not the segment,
 * reads the segment, applies the files one after another in memory and writes the result once at
 * the end. Nothing goes to standard output before that, so a segment that cannot be read yields no
 * output.
 */
#include "app/segment_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/application_check.h"
#include "app/application_file_reader.h"
#include "app/nodelist_line.h"
#include "app/nodelist_segment.h"
#include "app/segment_edit.h"

namespace {

// A message goes out as best it can; the exit status tells anyway.
void say(const std::string& line) {
    (void)std::fprintf(stderr, "%s\n", line.c_str());
}

// Standard output sent to SEG itself (`>>SEG` would append the new segment
// to the old one, `>SEG` has emptied it already): SEG is never written.
bool outputIsSegment(const std::string& segmentName) {
    struct stat segment {};
    struct stat output {};
    // Device and inode together tell which file it is, so a link to SEG is caught too. A terminal
    // or a pipe is no regular file and passes; so does a name stat fails on, which is left to the
    // reading.
    return ::stat(segmentName.c_str(), &segment) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
           S_ISREG(segment.st_mode) && segment.st_dev == output.st_dev &&
           segment.st_ino == output.st_ino;
}

}  // namespace

int runSegmentEdit(const std::string& segmentName, const std::vector<std::string>& files) {
    if (outputIsSegment(segmentName)) {
        say("brelta: standard output is " + shownName(segmentName) +
            " itself, which is never written: send the segment to another file");
        return 2;
    }
    SegmentReadResult read = readNodelistSegment(segmentName);
    if (!read.segment) {
        const std::string where =
            read.problemLine == 0 ? "" : ":" + std::to_string(read.problemLine);
        say(shownName(segmentName) + where + ": " + read.problem);
        return 2;
    }
    NodelistSegment& segment = *read.segment;
    bool allApplied = true;
    for (const std::string& file : files) {
        const NodelistResult listed = nodelistEntryOf(file, readNamedApplicationFile(file));
        for (const std::string& problem : listed.problems) say(problem);
        if (!listed.entry) {
            allApplied = false;
            continue;
        }
        // Applied on a line of its own, before the && below, so an earlier failure does not keep
        // this file from being applied.
        const SegmentEdit edit = applyToSegment(segment, *listed.entry);
        allApplied = allApplied && edit.applied;
        const std::string name = shownName(file);
        say(name + ": " + edit.line);
        if (!edit.note.empty()) say(name + ": " + edit.note);
        say(listed.comment);
    }
    const std::string text = segment.text();
    // stdout may be buffered, so a full disk can show only at the fflush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        (void)std::fprintf(stderr, "brelta: cannot write the segment: %s\n", std::strerror(errno));
        return 2;
    }
    return allApplied ? 0 : 1;
}
