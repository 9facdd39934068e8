// One program's figures, measured by driving it through a fixed key script.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pty_session.h"

namespace bench {

// What to run and which keys to press. A program whose form is reached from its menu
// names the key in `openForm`; one whose form is a separate run (dialog) names the
// command in `formCommand` instead.
struct Plan {
    std::string name;
    std::vector<std::string> env;
    std::vector<std::string> menuCommand;
    std::string menuMarker;
    std::vector<std::string> menuMoves;
    std::vector<std::string> menuQuit;
    std::string openForm;
    std::vector<std::string> formCommand;
    std::string formMarker;
    std::string typed;  // each character is one step
    std::vector<std::string> fieldMoves;
    std::vector<std::string> formQuit;  // for a form reached from the menu: back out of both
    // Where leaving the menu is counted: a terminal without repeat or erase-characters.
    std::vector<std::string> leaveEnv;
};

struct Timing {
    Millis quiet{150};       // no output for this long: the screen is complete
    Millis firstByte{1000};  // how long a key may take to show any effect
    Millis screenLimit{10000};
    Millis exitGrace{3000};
    int startRuns = 5;  // starts whose first-screen times give the median
};

struct Figures {
    std::string name;
    std::string problem;  // empty when every step was measured
    // Each figure is there once its step was measured; a run that stops half way
    // keeps what it had.
    std::optional<double> firstScreenMs;
    std::optional<double> firstScreenBytes;
    std::optional<double> formScreenBytes;
    std::optional<double> perChar, perFieldMove, perMenuMove;  // medians
    std::optional<double> leaveBytes;  // from the quit key in the menu to the end
    std::optional<double> peakRssKiB;
};

Figures measure(const Plan& plan, const Timing& timing);

double median(std::vector<std::size_t> values);

}  // namespace bench
