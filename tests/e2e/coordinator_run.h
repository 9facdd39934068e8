#pragma once
// The coordinator's commands (`brelta --check`, `brelta --nodelist`) as a
// mail filter or cron runs them: no terminal at all (a session of its own),
// standard input from a file or /dev/null, the results captured.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "form_session.h"

namespace forme2e {

struct Outcome {
    int status = -1;
    std::string out, err;
};

class CoordinatorRun : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brelta-check-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // The program with `args` in `dir`, in a session without a terminal (or
    // with `terminal` as its controlling one, but none of its standard
    // files); `input` and `output` are opened as its standard input and output.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "/dev/null",
                const std::string& output = "", const std::string& terminal = "") {
        const fs::path out = output.empty() ? dir / ".out" : fs::path(output);
        const fs::path err = dir / ".err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setsid();
            if (!terminal.empty()) {
                const int tty = ::open(terminal.c_str(), O_RDWR);
                if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(123);
                ::close(tty);
            }
            if (::chdir(dir.c_str()) != 0) ::_exit(120);
            const int in = ::open(input.c_str(), O_RDONLY);
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || o < 0 || e < 0) ::_exit(121);
            ::dup2(in, 0);
            ::dup2(o, 1);
            ::dup2(e, 2);
            std::vector<char*> argv{const_cast<char*>(BRELTA_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(BRELTA_BINARY, argv.data());
            ::_exit(122);
        }
        Outcome outcome;
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
        if (output.empty()) outcome.out = readFile(out);
        outcome.err = readFile(err);
        return outcome;
    }

    fs::path dir;
};

}  // namespace forme2e
