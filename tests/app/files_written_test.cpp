#include "app/files_written.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

std::string contentsOf(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text += static_cast<char>(c);
    return text;
}

TEST(FilesWritten, NamesEachFileOnALineAndTellsWhenTheNamesCannotGetOut) {
    FilesWritten written;
    written.add("T2631200.ZVN", ApplicationKind::Update);
    written.add("T2631252.ZVN", ApplicationKind::Removal);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(printFilesWritten(file, written), 0);
    EXPECT_EQ(contentsOf(file),
              "Wrote T2631200.ZVN (update application)\n"
              "Wrote T2631252.ZVN (removal application)\n");
    EXPECT_EQ(std::fclose(file), 0);

    // A device that takes no byte: the names are lost, and that is said.
    // A run that wrote nothing has nothing to lose.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full on this machine";
    EXPECT_EQ(printFilesWritten(full, FilesWritten{}), 0);
    EXPECT_EQ(printFilesWritten(full, written), ENOSPC);
    (void)std::fclose(full);  // it refuses what is left in the buffer too
}

}  // namespace
