// brelta: prepares a network application for a bulletin-board system in a
// full-screen form and saves it as a file in the current directory.

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "app/app_context.h"
#include "app/application.h"
#include "screen/console.h"
#include "screen/curses_terminal.h"
#include "screen/key_dispatcher.h"
#include "text/clock.h"

namespace {

constexpr std::string_view usageLine = "Usage: brelta [--help | --version]";

constexpr std::string_view helpText =
    "Prepares an application to join, update its entry in, or leave the network\n"
    "for a bulletin-board system. Choose the kind of application in the menu,\n"
    "fill in the form and press F10: the application file is written to the\n"
    "current directory. Esc leaves a form without saving, and the menu ends\n"
    "the program.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// Plain stdio: iostreams would cost the program a good part of its memory.
void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The program takes no arguments for its work; these two answer and leave.
int answerArguments(int argc, char** argv) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
        print(stdout, usageLine);
        print(stdout, "\n\n");
        print(stdout, helpText);
        return 0;
    }
    if (argc == 2 && arg == "--version") {
        print(stdout, "brelta " BRELTA_VERSION "\n");
        return 0;
    }
    const bool known = arg == "--help" || arg == "--version";
    std::fprintf(stderr, "brelta: unexpected argument '%s'\n", known ? argv[2] : argv[1]);
    print(stderr, usageLine);
    print(stderr, "\n");
    return 2;
}

int runInTerminal() {
    std::optional<CursesTerminal> terminal;
    try {
        terminal.emplace();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brelta: %s\n", e.what());
        return 1;
    }
    // Every way out gives the terminal back before anything is printed, so
    // the line lands on a sane screen.
    try {
        int code = 0;
        {
            Console console(*terminal);
            KeyDispatchers dispatchers(console);
            SystemClock clock;
            AppContext context{console, dispatchers, clock};
            Application application(context);
            code = application.run();
        }
        terminal.reset();
        return code;
    } catch (const FatalExit& fatal) {
        terminal.reset();
        std::fprintf(stdout, "%s\n", fatal.line.c_str());
        std::fflush(stdout);
        return fatal.code;
    } catch (const std::exception& e) {
        terminal.reset();
        std::fprintf(stderr, "brelta: %s\n", e.what());
        return 1;
    } catch (...) {
        terminal.reset();
        print(stderr, "brelta: unexpected error\n");
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return answerArguments(argc, argv);
    if (!CursesTerminal::available()) {
        print(stderr, "brelta: standard input and output must be a terminal\n");
        return 1;
    }
    return runInTerminal();
}
