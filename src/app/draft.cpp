/*
 * Builds the draft's name from the application file's, deletes that draft after a save, and words
 * a failed draft save from its result.
 */
#include "app/draft.h"

#include <sys/stat.h>
#include <unistd.h>

std::string draftName(const std::string& fileName) {
    return fileName + ".draft";
}

void removeDraft(const std::string& fileName) {
    const std::string name = draftName(fileName);
    struct stat st {};
    // lstat examines the name itself, so a symbolic link stays even when it points to a regular
    // file.
    if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
}

std::string draftFailureText(const SaveResult& result) {
    if (result.damaged) return "the draft " + result.fileName + " may be damaged: " + result.reason;
    return "cannot save the draft " + result.fileName + ": " + result.reason;
}
