#pragma once
// Byte strings of code page 437: padding, trimming, centring and case
// mapping. Every result holds at most 255 bytes; no input is changed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::size_t maxStringLength = 255;

// n copies of c (n is taken as 0..255).
std::string charString(char c, int n);
// s followed by copies of c up to width w; s unchanged when it is w or longer.
std::string padRightWith(const std::string& s, char c, int w);
std::string padRight(const std::string& s, int w);
// The trims, each named by what it removes from which end. Blank-like means
// a code from 0 to 32: the blank and every control code.
std::string trimBlankLikeStart(const std::string& s);
std::string trimBlankLikeEnd(const std::string& s);
std::string trimBlankLike(const std::string& s);
// Only the blanks (32) at both ends; control codes stay.
std::string trimBlanks(const std::string& s);
// The blanks and tabs at both ends, as padding around a value; every other
// control code stays.
std::string trimBlanksAndTabs(const std::string& s);
// s over w copies of c, left margin (w - length) / 2; s unchanged when it is w or longer.
std::string centreWith(const std::string& s, char c, int w);
std::string centre(const std::string& s, int w);

// "a".."z" and "A".."Z", and codes 128 to 165 by the code page 437 tables,
// which are fixed for the run.
std::uint8_t upperCaseChar(std::uint8_t c);
std::uint8_t lowerCaseChar(std::uint8_t c);

// The same letters, "a".."z" taken as "A".."Z": the nodelist's keywords and
// flags, which are 7-bit ASCII.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);
