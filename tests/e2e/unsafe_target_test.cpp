// A save that meets something other than a plain file of its name, in a real
// terminal: the program as an ordinary user in a folder it cannot write.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "form_session.h"

namespace {

using namespace forme2e;

// A FIFO of the name would once have held the save in the kernel for good;
// a file of the user's that others may read is not written over either.
TEST(UnsafeTargetE2e, AFifoOfTheNameIsRefusedAndTheFormStays) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to build a folder an ordinary user cannot write";
    std::string pattern = (fs::temp_directory_path() / "brelta-fifo-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path fifo = dir / "00000000.ZVN";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);

    TmuxOptions options;
    options.workingDirectory = dir.string();
    auto tmux = std::make_unique<TmuxSession>(
        TmuxSession::execCommand(
            "setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", BRELTA_BINARY}),
        options);
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    tmux->sendLiteral("r");
    ASSERT_TRUE(tmux->waitForText("CURRENT HUB")) << tmux->screen();
    tmux->sendKeys({"F10"});
    ASSERT_TRUE(tmux->waitForText("Cannot save 00000000.ZVN: not a regular file"))
        << tmux->screen();
    const std::vector<std::string> rows = tmux->capture();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[24].rfind("Cannot save 00000000.ZVN: not a regular file", 0), 0u) << rows[24];
    EXPECT_NE(tmux->screen().find("CURRENT HUB"), std::string::npos) << tmux->screen();
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A file of the user's in its place, but open to others: one of them may
    // hold it open already, so it is not written over.
    fs::remove(fifo);
    { std::ofstream(fifo) << "OLD"; }
    ASSERT_EQ(::chown(fifo.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(fifo.c_str(), 0644), 0);
    tmux->sendKeys({"Home"});  // clears the message
    ASSERT_TRUE(tmux->waitForTextGone("Cannot save")) << tmux->screen();
    tmux->sendKeys({"F10"});
    const std::string open = "Cannot save 00000000.ZVN: readable by others (make it 0600 first)";
    ASSERT_TRUE(tmux->waitForText(open)) << tmux->screen();
    EXPECT_EQ(readFile(fifo), "OLD");

    // Made owner-only, as the message says, F10 saves.
    ASSERT_EQ(::chmod(fifo.c_str(), 0600), 0);
    tmux->sendKeys({"Home"});
    ASSERT_TRUE(tmux->waitForTextGone("Cannot save")) << tmux->screen();
    tmux->sendKeys({"F10"});
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    tmux->sendKeys({"Escape"});
    expectEnded(*tmux);
    tmux.reset();
    const std::string saved = readFile(fifo);
    EXPECT_EQ(saved.rfind(today(), 0), 0u) << saved;
    EXPECT_NE(saved.find("REMOVE"), std::string::npos) << saved;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::chmod(dir.c_str(), 0755);
    fs::remove_all(dir);
}

}  // namespace
