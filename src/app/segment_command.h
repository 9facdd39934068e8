#pragma once
// `brelta --nodelist --segment SEG FILE...`: the net's segment with the
// applications applied, never written back.

#include <string>
#include <vector>

// Reads the segment, then applies each file in turn ("-" is standard input)
// to the result so far. The whole segment goes to standard output; standard
// error gets, per file, what was done or its problems, then its comment
// line. 0 when every file was applied, 1 when any was not, 2 when the
// segment cannot be used (nothing is written then) or not written.
int runSegmentEdit(const std::string& segment, const std::vector<std::string>& files);
