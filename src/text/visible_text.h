#pragma once
// Text from outside (an argument, a file name, a value read from a file) made
// safe to print on a terminal: every byte that could act as a control, or that
// is no part of a well-formed UTF-8 character, is shown as a backslash and three
// octal digits, so an escape sequence in a name is seen, never obeyed.

#include <string>
#include <string_view>

std::string visibleText(std::string_view text);
