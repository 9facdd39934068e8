#pragma once
// The flags of a node's line after an UPDATE: the application's own first,
// then every old flag it does not speak for, in its old order, the user
// flags (from `U` on, FTS-5001 section 6) last. The flags a coordinator
// added (IBN, INA, X flags, user flags) are no part of the form and stay.

#include <string>
#include <string_view>
#include <vector>

#include "app/nodelist_line.h"

// `old` is the flag fields of the line as it stands, field 8 on.
std::vector<std::string> updatedFlags(const NodelistEntry& entry,
                                      const std::vector<std::string_view>& old);
