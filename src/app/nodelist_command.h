#pragma once
// `brelta --nodelist FILE...`: the nodelist lines of checked applications.

#include <string>
#include <vector>

// Reads each file in turn ("-" is standard input). For each one that can be
// listed, its comment line and data line (a removal: the comment alone) go
// to standard output, each ended by CR LF; each problem goes to standard
// error, and the file gives no line. 0 when every file is listed, 1 when
// any is not, 2 when the lines could not be written.
int runNodelist(const std::vector<std::string>& files);
