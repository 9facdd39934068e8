// brelta: prepares a network application for a bulletin-board system in a
// full-screen form and saves it as a file in the current directory.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/application.h"
#include "app/application_check.h"
#include "app/application_file_reader.h"
#include "app/files_written.h"
#include "app/nodelist_command.h"
#include "app/segment_command.h"
#include "screen/console.h"
#include "screen/curses_terminal.h"
#include "screen/key_dispatcher.h"
#include "screen/terminal_device.h"
#include "screen/terminal_signals.h"
#include "text/clock.h"
#include "text/visible_text.h"

namespace {

constexpr std::string_view usageLine =
    "Usage: brelta [--no-mouse] [--] [FILE]\n"
    "       brelta --check [--] FILE...\n"
    "       brelta --nodelist [--] FILE...\n"
    "       brelta --nodelist --segment SEG [--] FILE...\n"
    "       brelta -h | --help | -V | --version";

constexpr std::string_view helpText =
    "Prepares an application to join, update its entry in, or leave the network\n"
    "for a bulletin-board system. Choose the kind of application in the menu,\n"
    "fill in the form and press F10: the application file is written to the\n"
    "current directory. Esc leaves a form without saving, and the menu ends\n"
    "the program.\n"
    "Where the terminal takes F10 for its own menu, Ctrl-K X saves as well, as\n"
    "does a click on F10-SAVE on the bottom line.\n"
    "\n"
    "FILE is an application file saved before: every form then opens with its\n"
    "values instead of empty, and F10 at once writes the same values again\n"
    "(with today's date and the kind chosen in the menu). A choice list opens on\n"
    "the value its field holds, and Esc keeps that value. The program never\n"
    "writes to FILE itself; an F10 whose name is FILE's (in the current\n"
    "directory) replaces it, as any save replaces a file of its name. On\n"
    "leaving, the program names each file it wrote, one line each, on standard\n"
    "output (which may be redirected; the screen then goes to the terminal):\n"
    "  Wrote T2631200.ZVN (update application)\n"
    "\n"
    "If the link drops while a form is open, what was typed is kept in the\n"
    "current directory as a draft, such as T2631200.ZVN.draft; \"brelta\n"
    "T2631200.ZVN.draft\" picks it up again, and F10 then writes T2631200.ZVN\n"
    "and removes the draft. A draft whose name the finished form no longer\n"
    "gives (BBS name, password, address or city changed) stays.\n"
    "\n"
    "--check reads each FILE (- for standard input) without a terminal and prints\n"
    "one line for it, or one for each problem a coordinator would find in it:\n"
    "  T2631200.ZVN: ok (update application, THE TIGER DEN, 1:234/567)\n"
    "  old.ZVN:2: expected the status ADD, UPDATE or REMOVE, not 'ADDED'\n"
    "The exit status is 0 when every FILE is ok, 1 when any is not.\n"
    "\n"
    "--nodelist checks each FILE the same way and writes what an accepted one\n"
    "becomes in the network's nodelist, a comment line saying what the\n"
    "coordinator must still decide and the data line (a removal: the comment\n"
    "alone), ended by CR LF; the problems go to standard error instead. A sysop\n"
    "sees how the system will be listed with \"brelta --nodelist MY.ZVN\":\n"
    "  ; 1:234/567 ADD T2631200.ZVN: BINKLEY: X flag depends on its version\n"
    "  ,567,THE_TIGER_DEN,CHICAGO_IL,JOHN_SMITH,1-312-555-1212,9600,CM,V32B\n"
    "The exit status is 0 when every FILE is listed, 1 when any is not.\n"
    "\n"
    "--nodelist --segment SEG applies each FILE in turn to the net's segment SEG\n"
    "(a file, never -) and writes the whole segment so changed to standard\n"
    "output; SEG itself is never written. An ADD goes among its hub's nodes in\n"
    "number order, an UPDATE rewrites its node's line where it stands (keyword,\n"
    "number and the flags it does not speak for kept), a REMOVE deletes it; every\n"
    "other byte stays. Standard error gets a line for each FILE and its comment:\n"
    "  T2631200.ZVN: updated 1:234/567\n"
    "The exit status is 0 when every FILE is applied, 1 when any is not, 2 when\n"
    "SEG cannot be used (nothing is written then).\n"
    "\n"
    "  --check        check each FILE and exit\n"
    "  --nodelist     write the nodelist lines of each FILE and exit\n"
    "  --segment SEG  after --nodelist: apply each FILE to the segment SEG instead\n"
    "  --no-mouse     leave the mouse to the terminal, for its own text selection;\n"
    "                 the lists and forms then show no scroll bars for a screen\n"
    "                 reader to read\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             end of options: the next argument is FILE, even if it\n"
    "                 starts with -\n";

// Plain stdio: iostreams would cost the program a good part of its memory.
// Messages are written as best they can be: where not even they get out,
// the exit code still tells (hence the (void) before each).
void print(std::FILE* stream, std::string_view text) {
    (void)std::fwrite(text.data(), 1, text.size(), stream);
}

// The answer to --help or --version. A standard output that takes no byte
// (a full disk, /dev/full) fails the run, so a script never mistakes an
// answer it never got for one it did.
int answer(const std::string& text) {
    print(stdout, text);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    (void)std::fprintf(stderr, "brelta: cannot write to standard output: %s\n",
                       std::strerror(errno));
    return 1;
}

// What the command line asks for: an answer and an exit code, or a run
// with an optional file.
struct Arguments {
    std::optional<int> exitCode;
    std::optional<std::string> file;
    CursesTerminal::Mouse mouse = CursesTerminal::Mouse::whenPresent;
};

// After the line that says what is wrong: the usage and where to read more.
int usageEnd() {
    print(stderr, usageLine);
    print(stderr, "\nTry 'brelta --help' for more information.\n");
    return 2;
}

// An argument is quoted as text to see, never as bytes the terminal would obey.
int usageError(const char* arg) {
    (void)std::fprintf(stderr, "brelta: unexpected argument '%s'\n", visibleText(arg).c_str());
    return usageEnd();
}

// The FILE... of a coordinator's command, from argument `from` on: "-" is
// standard input, and "--" ends the options. None after a usage error,
// which has been told (`none` when no FILE is given).
std::optional<std::vector<std::string>> commandFiles(int argc, char** argv, int from,
                                                     const char* none) {
    std::vector<std::string> files;
    bool options = true;
    for (int i = from; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && arg.size() > 1 && arg[0] == '-') {
            usageError(argv[i]);
            return std::nullopt;
        }
        files.emplace_back(arg);
    }
    if (files.empty()) {
        (void)std::fprintf(stderr, "brelta: %s\n", none);
        usageEnd();
        return std::nullopt;
    }
    return files;
}

// `brelta --check FILE...`. No terminal is taken.
int checkCommand(int argc, char** argv) {
    const auto files = commandFiles(argc, argv, 2, "--check needs a FILE to check");
    return files ? runCheck(*files) : 2;
}

// `brelta --nodelist [--segment SEG] FILE...`. No terminal is taken.
int nodelistCommand(int argc, char** argv) {
    if (argc > 2 && std::string_view(argv[2]) == "--segment") {
        // SEG is read whole before any FILE, and "-" may be a FILE: the
        // segment is always a file of its own.
        if (argc == 3) {
            print(stderr, "brelta: --segment needs the name of the segment file\n");
            return usageEnd();
        }
        if (std::string_view(argv[3]) == "-") {
            print(stderr, "brelta: --segment needs a file, not '-': FILE may be standard input\n");
            return usageEnd();
        }
        const auto files = commandFiles(argc, argv, 4, "--segment SEG needs a FILE to apply");
        return files ? runSegmentEdit(argv[3], *files) : 2;
    }
    const auto files = commandFiles(argc, argv, 2, "--nodelist needs a FILE to list");
    return files ? runNodelist(*files) : 2;
}

Arguments parseArguments(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-V";
    if (argc == 2 && help)
        return {answer(std::string(usageLine) + "\n\n" + std::string(helpText)), {}};
    if (argc == 2 && version) return {answer("brelta " BRELTA_VERSION "\n"), {}};
    // --help and --version answer only on their own: what follows is the error.
    if (help || version) return {usageError(argv[2]), {}};

    Arguments result;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && arg == "--no-mouse") {
            result.mouse = CursesTerminal::Mouse::never;
            continue;
        }
        if ((options && !arg.empty() && arg[0] == '-') || result.file)
            return {usageError(argv[i]), {}};
        result.file = std::string(arg);
    }
    return result;
}

int runInTerminal(const TerminalDevice& device, const OpenedApplication* opened,
                  CursesTerminal::Mouse mouse, FilesWritten& written) {
    std::optional<CursesTerminal> terminal;
    try {
        terminal.emplace(device.in(), device.out(), mouse);
    } catch (const std::exception& e) {
        (void)std::fprintf(stderr, "brelta: %s\n", e.what());
        return 1;
    }
    // Every way out gives the terminal back before anything is printed, so
    // the line lands on a sane screen.
    try {
        RunResult run;
        {
            Console console(*terminal);
            KeyDispatchers dispatchers(console);
            SystemClock clock;
            AppContext context{console, dispatchers, clock, opened, &written};
            Application application(context);
            run = application.run();
        }
        const int lostBy = terminal->linkLostSignal();
        terminal.reset();
        if (lostBy != 0) {
            // What was typed is kept by now, or this says so (where anyone can still read it).
            if (!run.draftFailure.empty())
                (void)std::fprintf(stderr, "brelta: %s\n", run.draftFailure.c_str());
            endBySignal(lostBy);
        }
        // Only a run that ended by the menu names its files. The names are
        // all the user is told of what was written: not getting them out
        // fails the run.
        if (const int error = printFilesWritten(stdout, written); error != 0) {
            (void)std::fprintf(stderr, "brelta: cannot name the files written: %s\n",
                               std::strerror(error));
            return 1;
        }
        return run.exitCode;
    } catch (const FatalExit& fatal) {
        terminal.reset();
        (void)std::fprintf(stdout, "%s\n", fatal.line.c_str());
        (void)std::fflush(stdout);
        return fatal.code;
    } catch (const std::exception& e) {
        terminal.reset();
        (void)std::fprintf(stderr, "brelta: %s\n", e.what());
        return 1;
    } catch (...) {
        terminal.reset();
        print(stderr, "brelta: unexpected error\n");
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--check") return checkCommand(argc, argv);
    if (command == "--nodelist") return nodelistCommand(argc, argv);
    const Arguments arguments = parseArguments(argc, argv);
    if (arguments.exitCode) return *arguments.exitCode;

    // The file is read and checked before anything touches the terminal.
    std::optional<OpenedApplication> opened;
    if (arguments.file) {
        ReadResult read = readApplicationFile(*arguments.file);
        if (!read.opened) {
            (void)std::fprintf(stderr, "brelta: %s: %s\n", visibleText(*arguments.file).c_str(),
                               visibleText(errorText(read)).c_str());
            return 1;
        }
        opened = read.opened;
    }

    // Standard output may go to a file: the screen then goes to the
    // controlling terminal, and the "Wrote" lines still to standard output.
    const std::optional<TerminalDevice> device = TerminalDevice::find();
    if (!device) {
        print(stderr,
              "brelta: no terminal: standard input or output is not one, and there is no "
              "controlling terminal\n");
        return 1;
    }
    FilesWritten written;
    return runInTerminal(*device, opened ? &*opened : nullptr, arguments.mouse, written);
}
