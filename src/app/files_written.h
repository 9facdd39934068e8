#pragma once
// The files a run has written, in order, so the program can name them once
// the terminal is given back. A file saved twice is listed twice.

#include <cstdio>
#include <string>
#include <vector>

#include "app/application_kinds.h"
#include "app/records.h"

struct WrittenFile {
    std::string name;  // as on disk
    ApplicationKind kind;
};

class FilesWritten {
  public:
    void add(std::string name, ApplicationKind kind) { files_.push_back({std::move(name), kind}); }
    const std::vector<WrittenFile>& files() const { return files_; }

  private:
    std::vector<WrittenFile> files_;
};

// "Wrote T2631200.ZVN (update application)", without a line end.
std::string wroteLine(const WrittenFile& file);
// Writes the wroteLine of each file to `out`, a line each, and flushes it:
// 0, or the errno of the write that failed.
int printFilesWritten(std::FILE* out, const FilesWritten& written);
