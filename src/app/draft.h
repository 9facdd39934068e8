#pragma once
// A draft: what a form held when the link was lost, kept as an application
// file of its kind under the name F10 would have given with ".draft" added,
// so that it is never taken for an application ready to send and
// `brelta NAME.draft` opens it again. A successful save of NAME removes it.

#include <string>

#include "app/safe_save.h"

// "T2631200.ZVN" gives "T2631200.ZVN.draft".
std::string draftName(const std::string& fileName);

// Removes the draft of a file just saved, if there is one. Only a regular
// file goes: anything else of the name is not a draft of ours.
void removeDraft(const std::string& fileName);

// The line printed on standard error when a draft could not be written,
// without the program's name or a line end.
std::string draftFailureText(const SaveResult& result);
