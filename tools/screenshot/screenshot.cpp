// Writes pictures of the program's screens for the README: each comes from a
// scripted run of the real program, taken at the moment it waits for the key
// after the script's last one, so the pictures never drift from the program.
// Usage: brelta_screenshot [OUTPUT_DIR]   (default: docs)

#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/application.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/keys.h"
#include "screen/scripted_terminal.h"
#include "svg_screen.h"
#include "text/clock.h"

namespace {

struct Session {
    const char* file;
    const char* title;
    std::vector<Key> keys;
    // Text the screen must show, so a changed key flow fails here instead of
    // silently picturing the wrong screen.
    const char* mustShow;
};

const std::vector<Session> sessions = {
    {"menu.svg", "Brelta: the application-type menu at start-up", {}, "APP SELECTION"},
    {"application-form.svg", "Brelta: the new application form", {keys::enter}, "HUB ADDRESS"},
    {"state-list.svg",
     "Brelta: the state list, opened on entering the STATE field",
     {keys::enter, keys::down, keys::down, keys::down, keys::down, keys::down, keys::down,
      keys::down},
     "AL Alabama"},
};

// Runs the program on the keys and returns the screen it shows when it asks
// for the next one.
TextScreen run(const Session& session) {
    // With a mouse, as nearly every terminal has, so the lists show their scroll bars.
    ScriptedTerminal terminal(/*mouse=*/true);
    for (Key k : session.keys) terminal.key(k);
    Console console(terminal);
    KeyDispatchers dispatchers(console);
    FixedClock clock({1993, 12, 21});
    AppContext context{console, dispatchers, clock};
    try {
        Application application(context);
        application.run();
    } catch (const ScriptExhausted&) {
        return terminal.lastFrame();
    }
    throw std::runtime_error(std::string(session.file) + ": the program ended before its keys did");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "docs";
    try {
        for (const Session& session : sessions) {
            TextScreen screen = run(session);
            if (screen.dump().find(session.mustShow) == std::string::npos)
                throw std::runtime_error(std::string(session.file) + ": expected \"" +
                                         session.mustShow + "\" on the screen:\n" + screen.dump());
            const std::string path = dir + "/" + session.file;
            std::ofstream out(path, std::ios::binary);
            out << screenToSvg(screen, session.title);
            if (!out.flush()) throw std::runtime_error("cannot write " + path);
            std::cout << "wrote " << path << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "brelta_screenshot: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
