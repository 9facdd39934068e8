// The figures side by side, the targets with PASS or MISS, as a terminal table and
// as Markdown for the README.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "measure.h"

namespace bench {

struct Target {
    std::string what;
    std::string figures;
    std::optional<bool> met;  // none: it could not be judged (no peer figures)
};

std::vector<Target> judge(const Figures& program, const std::optional<Figures>& peer);

void printTable(std::ostream& out, const Figures& program, const std::optional<Figures>& peer,
                const std::vector<Target>& targets);

void writeMarkdown(std::ostream& out, const Figures& program, const std::optional<Figures>& peer,
                   const std::vector<Target>& targets, const std::string& conditions);

}  // namespace bench
