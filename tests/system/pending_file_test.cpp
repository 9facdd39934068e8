#include "system/pending_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct PendingFileTest : ::testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brelta-pending-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "T0001252.ZVN.tmp";
        std::ofstream(file) << "the whole file, password and all";
    }
    void TearDown() override {
        releasePendingFile();
        fs::remove_all(dir);
    }
    fs::path dir, file;
};

// What a fatal signal does with the file: removed while held, left alone
// once the save is through with it.
TEST_F(PendingFileTest, OnlyAHeldFileIsRemoved) {
    ASSERT_TRUE(holdPendingFile(file.c_str()));
    removePendingFile();
    EXPECT_FALSE(fs::exists(file));

    std::ofstream(file) << "renamed over the name: the user's file now";
    ASSERT_TRUE(holdPendingFile(file.c_str()));
    releasePendingFile();
    removePendingFile();
    EXPECT_TRUE(fs::exists(file));
}

// A path the handler's room cannot hold is refused, and holds nothing: no
// cut-short path that might name another file.
TEST_F(PendingFileTest, APathTooLongToHoldIsRefused) {
    ASSERT_TRUE(holdPendingFile(file.c_str()));
    const std::string longPath = (dir / std::string(5000, 'x')).string();
    EXPECT_FALSE(holdPendingFile(longPath.c_str()));
    removePendingFile();
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
