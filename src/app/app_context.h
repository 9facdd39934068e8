#pragma once
// What the program's parts share for the run: the console, the three key
// dispatchers, the clock, the file the forms open with and the list of files
// written. Owned by main; passed by reference.

#include <string>

#include "app/application_file_reader.h"
#include "app/files_written.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "text/clock.h"

struct AppContext {
    Console& console;
    KeyDispatchers& dispatchers;
    const Clock& clock;
    // The file given on the command line: every form opens with its values.
    const OpenedApplication* opened = nullptr;
    // Where each save that wrote a file is noted.
    FilesWritten* written = nullptr;
};

// A construction failure that ends the program: main restores the terminal,
// prints the line on standard output and exits with the code.
struct FatalExit {
    int code;
    std::string line;  // without the line end
};
