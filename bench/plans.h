// The key scripts for the program and for its peer, dialog. Both get the same moves
// so their figures stand side by side.
#pragma once

#include <string>

#include "measure.h"

namespace bench {

// The environment both programs run in: an xterm of 80 x 25 in a UTF-8 locale, and a
// short Esc delay so leaving takes no second per key.
std::vector<std::string> terminalEnvironment();
// The same under TERM=tmux-256color, where leaving is counted.
std::vector<std::string> leavingEnvironment();

Plan breltaPlan(const std::string& program);
Plan dialogPlan(const std::string& dialog);

}  // namespace bench
