#pragma once
// A four-character sound code, akin to Soundex: the first character
// upper-cased, then up to three digits, padded with "0". Application file
// names are built from two of these, so the rules are fixed.

#include <string>

std::string phoneticKey(const std::string& s);
