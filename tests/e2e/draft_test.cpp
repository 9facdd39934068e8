// The link lost in a real terminal: the tmux session ended under the program
// (it gets SIGHUP) or SIGTERM sent to it, while a form is half filled. What
// was typed is kept as NAME.draft; Esc, an untouched form and SIGINT keep
// nothing.

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "form_session.h"

namespace {

using namespace forme2e;
using namespace std::chrono_literals;

// How the link goes.
enum class Loss { HangUp, Sigterm };

struct FormCase {
    const char* name;
    const char* open;      // the menu key, as tmux names it
    const char* draft;     // the draft's name
    std::string contents;  // the draft, dated today
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(Loss loss, std::ostream* os) {
    *os << (loss == Loss::HangUp ? "hang-up" : "SIGTERM");
}

// The three fields fillHalf types.
const filelines::Lines halfTyped = {
    {"THE TIGER DEN", "BBS NAME"}, {"JOHN SMITH", "SYSOP NAME"}, {"1:234/5", "FIDONET ADDRESS"}};

const std::vector<FormCase>& formCases() {
    static const std::vector<FormCase> cases = {
        {"New", "Enter", "T0001000.ZVN.draft",
         fileOf(with(openingApplication(today(), "ADD"), halfTyped))},
        {"Update", "u", "T0001000.ZVN.draft",
         fileOf(with(openingApplication(today(), "UPDATE"), halfTyped))},
        {"Removal", "r", "T0001252.ZVN.draft", fileOf(with(openingRemoval(today()), halfTyped))},
    };
    return cases;
}

class DraftSession : public FormSession {
  protected:
    // Opens the form and types into three fields, the third left half typed.
    void fillHalf(const char* open) {
        tmux->sendKeys({open});
        ASSERT_TRUE(tmux->waitForText("VOICE PHONE NUMBER")) << tmux->screen();
        tmux->sendLiteral("the tiger den");
        tmux->sendKeys({"Enter"});
        tmux->sendLiteral("john smith");
        tmux->sendKeys({"Enter"});
        tmux->sendLiteral("1:234/5");
        ASSERT_TRUE(tmux->waitForText("FIDONET ADDRESS    : 1:234/5")) << tmux->screen();
    }
    // Ends the session under the program, as a closed terminal or a cut ssh
    // link does: tmux hangs up the pane and sends its processes SIGHUP.
    void hangUp() { tmux->tmux({"kill-session", "-t", "t"}); }

    // Waits until the process is gone (or a zombie no one has reaped yet).
    static bool waitGone(int pid, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const std::string stat = readProcFile(pid, "stat");
            const std::size_t close = stat.rfind(')');
            if (stat.empty() || (close != std::string::npos && stat.substr(close + 2, 1) == "Z"))
                return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
    }
};

class DraftOnLoss : public DraftSession,
                    public ::testing::WithParamInterface<std::tuple<FormCase, Loss>> {};

TEST_P(DraftOnLoss, KeepsExactlyWhatWasTyped) {
    const auto& [form, loss] = GetParam();
    fillHalf(form.open);
    const int pid = tmux->pid();
    ASSERT_GT(pid, 0);
    if (loss == Loss::HangUp) {
        hangUp();
    } else {
        tmux->signal(SIGTERM);
        EXPECT_EQ(tmux->waitForExit(), 128 + SIGTERM);
    }
    ASSERT_TRUE(waitGone(pid)) << "the program did not end";
    ASSERT_EQ(files(), std::vector<std::string>{form.draft});
    EXPECT_EQ(readFile(dir / form.draft), form.contents);
    struct stat st {};
    ASSERT_EQ(::stat((dir / form.draft).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // `brelta DRAFT` shows the values again; F10 writes the application and
    // removes the draft.
    TmuxOptions options;
    options.workingDirectory = dir.string();
    tmux = std::make_unique<TmuxSession>(TmuxSession::execCommand(BRELTA_BINARY, {form.draft}),
                                         options);
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    tmux->sendKeys({form.open});
    for (const char* shown : {"BBS NAME           : THE TIGER DEN",
                              "SYSOP NAME         : JOHN SMITH", "FIDONET ADDRESS    : 1:234/5"})
        ASSERT_TRUE(tmux->waitForText(shown)) << shown << "\n" << tmux->screen();
    tmux->sendKeys({"F10"});
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    const std::string application = std::string(form.draft).substr(0, 12);
    EXPECT_EQ(files(), std::vector<std::string>{application});
    EXPECT_EQ(readFile(dir / application), form.contents);
    tmux->sendKeys({"Escape"});
    expectEnded(*tmux);
}

INSTANTIATE_TEST_SUITE_P(Forms, DraftOnLoss,
                         ::testing::Combine(::testing::ValuesIn(formCases()),
                                            ::testing::Values(Loss::HangUp, Loss::Sigterm)),
                         [](const ::testing::TestParamInfo<DraftOnLoss::ParamType>& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) == Loss::HangUp ? "_HangUp"
                                                                             : "_Sigterm");
                         });

// A hang-up reaches the program more than once: an interactive shell passes
// its SIGHUP on to its job and the kernel sends another when that shell
// ends; a service manager shutting down sends SIGTERM and then SIGHUP. The
// copies, sent back to back, must not cut the draft short. On a busy
// machine the program may have kept its draft and ended before the copy is
// sent: a copy that finds it gone came too late to do harm, and counts as
// delivered.
TEST_F(DraftSession, TheCopiesOfAHangUpKeepTheDraft) {
    const std::pair<int, int> sequences[] = {{SIGHUP, SIGHUP}, {SIGTERM, SIGHUP}};
    for (const auto& [first, copy] : sequences) {
        SCOPED_TRACE(std::string(strsignal(first)) + ", then " + strsignal(copy));
        fillHalf("Enter");
        const int pid = tmux->pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, first), 0);
        if (::kill(pid, copy) != 0) {
            ASSERT_EQ(errno, ESRCH) << std::strerror(errno);
        }
        EXPECT_EQ(tmux->waitForExit(), 128 + first);
        ASSERT_EQ(files(), std::vector<std::string>{"T0001000.ZVN.draft"});
        EXPECT_EQ(readFile(dir / "T0001000.ZVN.draft"), formCases()[0].contents);
        fs::remove(dir / "T0001000.ZVN.draft");

        TmuxOptions options;
        options.workingDirectory = dir.string();
        tmux = std::make_unique<TmuxSession>(TmuxSession::execCommand(BRELTA_BINARY), options);
        ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    }
}

// Esc, a form nobody touched and an interrupt sent on purpose keep nothing;
// the program still ends by the signal.
TEST_F(DraftSession, EscAnUntouchedFormAndSigintKeepNoDraft) {
    fillHalf("Enter");
    tmux->sendKeys({"Escape"});
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    tmux->sendLiteral("r");
    ASSERT_TRUE(tmux->waitForText("CURRENT HUB")) << tmux->screen();
    const int pid = tmux->pid();
    hangUp();
    ASSERT_TRUE(waitGone(pid));
    EXPECT_TRUE(files().empty());

    TmuxOptions options;
    options.workingDirectory = dir.string();
    tmux = std::make_unique<TmuxSession>(TmuxSession::execCommand(BRELTA_BINARY), options);
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    fillHalf("u");
    tmux->signal(SIGINT);
    EXPECT_EQ(tmux->waitForExit(), 128 + SIGINT);
    EXPECT_TRUE(files().empty());
}

// A draft that cannot be written: the program ends all the same, by the
// signal, and says so on standard error while the terminal is still there.
TEST_F(DraftSession, ADraftThatCannotBeWrittenIsReportedAndTheProgramStillEnds) {
    fs::create_directory(dir / "00000000.ZVN.draft");
    TmuxOptions options;
    options.workingDirectory = dir.string();
    const std::string command = TmuxSession::quote(BRELTA_BINARY) + " 2> err; echo $? > status";
    tmux = std::make_unique<TmuxSession>("exec sh -c " + TmuxSession::quote(command), options);
    ASSERT_TRUE(tmux->waitForText("APP SELECTION")) << tmux->screen();
    tmux->sendKeys({"Enter"});
    ASSERT_TRUE(tmux->waitForText("VOICE PHONE NUMBER")) << tmux->screen();
    tmux->sendKeys({"Enter"});
    tmux->sendLiteral("john");  // SYSOP NAME is no part of the name
    ASSERT_TRUE(tmux->waitForText("SYSOP NAME         : JOHN")) << tmux->screen();
    const std::optional<int> pid = tmux->findProcess("brelta");
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(::kill(*pid, SIGTERM), 0);
    ASSERT_TRUE(waitGone(*pid));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (readFile(dir / "status").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(readFile(dir / "status"), "143\n");
    // The shell may add its own word on how the program ended.
    const std::string err = readFile(dir / "err");
    EXPECT_EQ(err.substr(0, err.find('\n') + 1),
              "brelta: cannot save the draft 00000000.ZVN.draft: Is a directory\n");
}

}  // namespace
