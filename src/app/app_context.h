#pragma once
// What the program's parts share for the run: the console, the three key
// dispatchers and the clock. Owned by main; passed by reference.

#include <string>

#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "text/clock.h"

struct AppContext {
    Console& console;
    KeyDispatchers& dispatchers;
    const Clock& clock;
};

// A construction failure that ends the program: main restores the terminal,
// prints the line on standard output and exits with the code.
struct FatalExit {
    int code;
    std::string line;  // without the line end
};
