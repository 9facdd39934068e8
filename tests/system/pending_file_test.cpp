#include "system/pending_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class PendingFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brelta-pending-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        releasePendingFile();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// A new owner-only file of the prefix and six letters or digits, held: a
// fatal signal's handler would remove it.
TEST_F(PendingFile, TheFileCreatedIsNewOwnerOnlyAndHeld) {
    const std::string prefix = (dir_ / ".A.ZVN.").string();
    std::string first, second;
    const int a = createPendingFile(prefix, first);
    ASSERT_GE(a, 0) << std::strerror(errno);
    ::close(a);
    ASSERT_EQ(first.size(), prefix.size() + 6);
    EXPECT_EQ(first.rfind(prefix, 0), 0u);
    for (const char c : first.substr(prefix.size())) EXPECT_TRUE(std::isalnum(c)) << first;
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    const int b = createPendingFile(prefix, second);  // the newest is held
    ASSERT_GE(b, 0);
    ::close(b);
    EXPECT_NE(first, second);
    removePendingFile();
    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

// A create that fails holds nothing: a handler then removes no file that
// another made under the name tried.
TEST_F(PendingFile, ACreateThatFailsHoldsNothing) {
    const std::string prefix = (dir_ / "no-such-folder" / "x.").string();
    std::string tried;
    EXPECT_EQ(createPendingFile(prefix, tried), -1);
    EXPECT_EQ(errno, ENOENT);
    fs::create_directory(dir_ / "no-such-folder");
    {
        std::FILE* f = std::fopen(tried.c_str(), "w");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fclose(f), 0);
    }
    removePendingFile();
    EXPECT_TRUE(fs::exists(tried));

    EXPECT_EQ(createPendingFile(std::string(5000, 'x'), tried), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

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
